# What a release's version code and name may be: a code is a whole number from 1 to 2147483647 (a later
# release has a greater one, as Android's version codes), a name 1 to 32 letters, digits, '.', '_', '+'
# or '-', beginning with a letter or a digit (it goes into the page, the worker and the release record
# as it is, and the game draws it in the update pill).
#   include(ReleaseRules.cmake): tilewick_release_problem(CODE|NAME value out) sets `out` to what the
#     value must be when it is not, else ""; tilewick_require_release(code name codeLabel nameLabel)
#     stops the build on a bad one, naming its label.
#   cmake -DCODE=<value> -P ReleaseRules.cmake (or -DNAME=<value>): prints what the value must be when
#     it is not, and nothing for a good one (scripts/web.sh checks its options so).

# Run as a script, the policies of the project's CMake (a quoted "CODE" is a word, not a variable).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(tilewick_release_problem kind value out)
  set(_problem "")
  if(kind STREQUAL "CODE")
    if(NOT value MATCHES "^[1-9][0-9]*$" OR value MATCHES "^[0-9]{11,}$" OR value GREATER 2147483647)
      set(_problem "a whole number from 1 to 2147483647")
    endif()
  else()
    string(LENGTH "${value}" _length)
    if(NOT value MATCHES "^[0-9A-Za-z][-0-9A-Za-z._+]*$" OR _length GREATER 32)
      set(_problem "1 to 32 letters, digits, '.', '_', '+' or '-', beginning with a letter or a digit")
    endif()
  endif()
  set(${out} "${_problem}" PARENT_SCOPE)
endfunction()

function(tilewick_require_release code name codeLabel nameLabel)
  set(_CODE "${code}")
  set(_NAME "${name}")
  set(_CODELabel "${codeLabel}")
  set(_NAMELabel "${nameLabel}")
  foreach(kind CODE NAME)
    tilewick_release_problem(${kind} "${_${kind}}" _problem)
    if(_problem)
      message(FATAL_ERROR "${_${kind}Label} must be ${_problem}, got '${_${kind}}'")
    endif()
  endforeach()
endfunction()

# One value at a time: scripts/web.sh checks each option on its own.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(_kind NAME)
  if(DEFINED CODE)
    set(_kind CODE)
  endif()
  tilewick_release_problem(${_kind} "${${_kind}}" _problem)
  if(_problem)
    message(NOTICE "${_problem}")
  endif()
endif()
