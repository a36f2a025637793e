#pragma once

namespace tagsmith {

// The program's version as the build set it ("0.1.3"), for --version and About.
const char* programVersion();

// The reverse-DNS name the desktop knows the program by ("com.tagoria.tagsmith"): the name of
// its desktop entry and icon, and its macOS bundle identifier.
const char* applicationId();

// The name the program calls itself in its title, About and menus: "Tagsmith for Mac" on macOS,
// "Tagsmith" on Linux and Windows, where "for Mac" would be wrong.
const char* programName();

} // namespace tagsmith
