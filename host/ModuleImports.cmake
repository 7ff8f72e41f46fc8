# Writes the dynamic list of the app's symbols the modules take from the
# program: the modules' undefined symbols of the app's namespace, read with
# nm. The list is written again only when it changes, so that the program
# is linked again only then.
#   cmake -DNM=nm "-DMODULES=quoven_charts.so;quoven_print.so" -DOUT=ProgramExports.list -P ModuleImports.cmake
set(symbols)
foreach(module IN LISTS MODULES)
  execute_process(COMMAND "${NM}" -D --undefined-only "${module}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "nm could not read ${module}")
  endif()
  # Nested names may carry cv-qualifiers first ("NK" for a const member).
  string(REGEX MATCHALL "_Z[A-Za-z0-9_]*N[rVK]*6quoven[A-Za-z0-9_]*" found "${listing}")
  list(APPEND symbols ${found})
  # The app's logging categories, functions of the global namespace ("lcNet").
  string(REGEX MATCHALL "_Z[0-9]+lc[A-Z][A-Za-z0-9]*v" found "${listing}")
  list(APPEND symbols ${found})
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "/* The app's symbols the program's modules take from it. */\n{\n")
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
