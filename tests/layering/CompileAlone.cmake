# Compiles one source with the flags in FLAGS (a response file) into the folder SCRATCH, which belongs to
# this check alone: the build tree the flags come from is neither built nor changed. The compiler's words
# are printed for the test's expressions to read; a source that does not compile fails the script.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${COMPILER}" "@${FLAGS}" -c "${SOURCE}" -o "${SCRATCH}/source.o"
  RESULT_VARIABLE result OUTPUT_VARIABLE words ERROR_VARIABLE words)
message("${words}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile")
endif()
