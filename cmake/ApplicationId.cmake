# The author's address, shown in the about box, and the reverse-DNS name the
# desktop knows the program by, built from it: https://zelvor.example.org/
# gives org.example.zelvor.calculatrice (desktop entry, icons, AppStream).
set(CALC_AUTHOR_URL "https://zelvor.example.org/" CACHE STRING
    "The author's web address shown in the about box")

string(REGEX MATCH "^[A-Za-z][A-Za-z0-9+.-]*://([^/:?#@]+)" _calc_url_match "${CALC_AUTHOR_URL}")
if(NOT _calc_url_match)
  message(FATAL_ERROR "CALC_AUTHOR_URL '${CALC_AUTHOR_URL}' has no host name to build the application ID from")
endif()
string(TOLOWER "${CMAKE_MATCH_1}" _calc_host)
string(REGEX REPLACE "^www\\." "" _calc_host "${_calc_host}")
string(REPLACE "." ";" _calc_labels "${_calc_host}")
list(REVERSE _calc_labels)
set(CALC_APP_ID "")
foreach(_calc_label IN LISTS _calc_labels)
  # An ID element holds letters, digits and underscores and starts with no digit.
  string(REGEX REPLACE "[^a-z0-9_]" "_" _calc_label "${_calc_label}")
  if(_calc_label MATCHES "^[0-9]")
    string(PREPEND _calc_label "_")
  endif()
  string(APPEND CALC_APP_ID "${_calc_label}.")
endforeach()
string(APPEND CALC_APP_ID "calculatrice")
message(STATUS "Application ID: ${CALC_APP_ID}")
