# Writes the dynamic list of the app's symbols a module takes from the
# program: the module's undefined symbols of the app's namespace, read with
# nm. The list is rewritten only when it changes, so that the program is
# linked again only then.
#   cmake -DNM=nm -DMODULE=quoven_charts.so -DOUT=ProgramExports.list -P ModuleImports.cmake
execute_process(COMMAND "${NM}" -D --undefined-only "${MODULE}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${MODULE}")
endif()
string(REGEX MATCHALL "_Z[A-Za-z0-9_]*N6quoven[A-Za-z0-9_]*" symbols "${listing}")
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "/* The app's symbols the revenue charts' module takes from the program. */\n{\n")
foreach(symbol IN LISTS symbols)
  string(APPEND text "  ${symbol};\n")
endforeach()
string(APPEND text "};\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
