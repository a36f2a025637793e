# Writes one of the desktop files (the desktop entry, the AppStream metainfo, the MIME type)
# from its template, with the texts of the "editor.desktop_entry" family of every message
# catalog added beside the template's English ones. Run at build time, so a catalog change
# writes these files again without configuring anew:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DCATALOGS=resources/i18n -DSTYLE=desktop|xml
#         -DTAGSMITH_APP_ID=... -DTAGSMITH_SITE=... -DPROJECT_VERSION=... -DTAGSMITH_RELEASE_DATE=...
#         -P localize.cmake

cmake_minimum_required(VERSION 3.22)

# The keys of the family, each with the desktop-entry key it fills and the XML element and
# indentation it is written as.
set(entries
  "generic_name|GenericName||"
  "summary|Comment|summary|  "
  "keywords|Keywords||"
  "file_type||comment|    "
  "description_intro||p|    "
  "description_data||p|    "
  "screenshot_caption||caption|      ")

function(xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Catalog codes are the program's; desktop files and AppStream name Norwegian Bokmål and the
# two written forms of Chinese the way gettext does.
function(desktop_locale out code)
  if(code STREQUAL "no")
    set(code nb)
  elseif(code STREQUAL "zh")
    set(code zh_CN)
  elseif(code STREQUAL "zh-TW")
    set(code zh_TW)
  endif()
  set(${out} ${code} PARENT_SCOPE)
endfunction()

file(GLOB catalogs "${CATALOGS}/*.json")
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 key)
  list(GET parts 1 desktop_key)
  list(GET parts 2 element)
  list(GET parts 3 indent)
  set(lines "")
  foreach(catalog IN LISTS catalogs)
    get_filename_component(code "${catalog}" NAME_WE)
    if(code STREQUAL "en")
      continue()
    endif()
    file(READ "${catalog}" json)
    string(JSON text ERROR_VARIABLE missing GET "${json}" editor desktop_entry ${key})
    if(missing)
      message(FATAL_ERROR "${catalog} lacks editor.desktop_entry.${key}")
    endif()
    desktop_locale(locale "${code}")
    if(STYLE STREQUAL "desktop" AND desktop_key)
      string(APPEND lines "${desktop_key}[${locale}]=${text}\n")
    elseif(STYLE STREQUAL "xml" AND element)
      xml_escape(text "${text}")
      string(APPEND lines "${indent}<${element} xml:lang=\"${locale}\">${text}</${element}>\n")
    endif()
  endforeach()
  string(TOUPPER "${key}_TRANSLATIONS" variable)
  # The template's placeholder stands on a line of its own; the last new line is the template's.
  string(REGEX REPLACE "\n$" "" ${variable} "${lines}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
