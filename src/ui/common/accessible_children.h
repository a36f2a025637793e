#pragma once

namespace tagsmith::ui {

// Screen readers walk the window by asking a widget how many children it has and then for
// each child by its index. Between the two questions the window may have removed children
// (a rebuilt list of cards, a toast that went away), and Qt 6.4 hands out the child at an
// index past the end without checking: it reads beyond the list and crashes. Every plain
// container widget and every scroll area gets an accessible interface that answers such an
// index with nothing.
// Call once before the first widget is made; later calls do nothing.
void guardAccessibleChildren();

} // namespace tagsmith::ui
