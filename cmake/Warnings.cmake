# Our own code builds without warnings; third-party headers come in as system
# includes through their imported targets.
function(quoven_warnings target)
  # In a unity batch each .cpp is an included file, and GCC then warns about
  # every coroutine frame that holds a file-local type as if the .cpp were a
  # header shared between translation units; it is not, so that warning is off.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-subobject-linkage)
  target_compile_definitions(${target} PRIVATE
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()
