# The host's own Java logic run on the JVM: the tests in tests/android-java/jvm, compiled with
# -Xlint:all -Werror against the app's classes and the platform stubs that compile.cmake made
# (its OUT), then run with JUnit 4 as the given Android version (the stubs' Build.VERSION.SDK_INT).
#   cmake -DJAVAC=... -DJAVA=... -DJUNIT=jar:jar -DOUT=dir -DTESTS=dir -DSDK=N -P run_jvm_tests.cmake
foreach(var JAVAC JAVA JUNIT OUT TESTS SDK)
  if(NOT ${var})
    message(FATAL_ERROR "run_jvm_tests.cmake needs -D${var}=")
  endif()
endforeach()
set(classpath "${OUT}/app:${OUT}/stubs:${JUNIT}")
set(classes ${OUT}/jvm-tests-${SDK})
file(REMOVE_RECURSE ${classes})
file(MAKE_DIRECTORY ${classes})
file(GLOB test_sources ${TESTS}/*.java)
execute_process(COMMAND ${JAVAC} --release 8 -Xlint:all -Werror -cp ${classpath} -d ${classes} ${test_sources}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the JVM tests do not compile")
endif()
set(names)
foreach(source ${test_sources})
  get_filename_component(name ${source} NAME_WE)
  list(APPEND names org.tidynest.game.${name})
endforeach()
execute_process(COMMAND ${JAVA} -Dstub.sdk=${SDK} -cp ${classes}:${classpath} org.junit.runner.JUnitCore ${names}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "JVM tests failed as Android API ${SDK}")
endif()
