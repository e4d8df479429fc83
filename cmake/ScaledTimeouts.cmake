# Read by ctest before the tests' own files (the build directory's TEST_INCLUDE_FILES): with
# TAVREL_TEST_TIMEOUT_SCALE set to a whole number N in the environment, every test's TIMEOUT is N
# times the one its CMakeLists.txt gives. That TIMEOUT only stands behind the watchdog each test
# runs under (tests/support/TestWatchdog.cpp), which keeps the real limit by the machine's load and
# multiplies it by the same N.
if(DEFINED ENV{TAVREL_TEST_TIMEOUT_SCALE} AND "$ENV{TAVREL_TEST_TIMEOUT_SCALE}" MATCHES "^[1-9][0-9]*$"
   AND NOT COMMAND _tavrel_scaled_timeouts)
  function(_tavrel_scaled_timeouts)
  endfunction()
  # Each argument is passed on as it came (a list such as ENVIRONMENT "A=1;B=2" stays one
  # argument), the value after TIMEOUT multiplied.
  function(set_tests_properties)
    set(call "_set_tests_properties(")
    set(scale_next FALSE)
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
      set(arg "${ARGV${i}}")
      if(scale_next)
        math(EXPR arg "${arg} * $ENV{TAVREL_TEST_TIMEOUT_SCALE}")
        set(scale_next FALSE)
      elseif(arg STREQUAL "TIMEOUT")
        set(scale_next TRUE)
      endif()
      string(APPEND call " [==[${arg}]==]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
  endfunction()
endif()
