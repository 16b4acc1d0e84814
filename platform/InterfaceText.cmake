# cmake -DSOURCES="a.cpp;b.h" -DTEXT=out.txt -DUNICODES=out.unicodes -P InterfaceText.cmake
# Collects what the game can write on screen, for subsetting the embedded faces: TEXT gets the
# contents of every string literal of the sources (as UTF-8, escapes left as written), UNICODES the
# code points of their \u and \U escapes plus printable ASCII and Latin-1, which shown numbers, version
# names and release texts draw from.
set(_text "")
set(_codes "U+0020-007E\nU+00A0-00FF\n")
foreach(_source IN LISTS SOURCES)
  file(READ "${_source}" _content)
  string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" _literals "${_content}")
  foreach(_literal IN LISTS _literals)
    string(APPEND _text "${_literal}\n")
    string(REGEX MATCHALL "\\\\u[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]" _short "${_literal}")
    string(REGEX MATCHALL "\\\\U[0-9A-Fa-f]+" _long "${_literal}")
    foreach(_escape IN LISTS _short _long)
      string(SUBSTRING "${_escape}" 2 -1 _hex)
      string(APPEND _codes "U+${_hex}\n")
    endforeach()
  endforeach()
endforeach()
file(WRITE "${TEXT}" "${_text}")
file(WRITE "${UNICODES}" "${_codes}")
