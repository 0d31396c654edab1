# The Android host's Java (android/app/src/main/java) compiled against the stubs of SDL's activity
# and of the platform classes it uses, as strictly as the JVM test's host (-Xlint:all -Werror,
# Java 8 as Gradle compiles it); then its activity's native callbacks and host methods must be
# the ones the JVM test's host declares, whose natives the JVM test binds to the library.
#   cmake -DJAVAC=... -DJAVAP=... -DSTUBS=dir -DSOURCES=dir -DTEST_HOST_CLASSES=dir -DOUT=dir -P compile.cmake
foreach(var JAVAC JAVAP STUBS SOURCES TEST_HOST_CLASSES OUT)
  if(NOT ${var})
    message(FATAL_ERROR "compile.cmake needs -D${var}=")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/stubs ${OUT}/app)
file(GLOB_RECURSE stub_sources ${STUBS}/*.java)
file(GLOB_RECURSE app_sources ${SOURCES}/*.java)
if(NOT app_sources)
  message(FATAL_ERROR "no Java sources under ${SOURCES}")
endif()

# The stubs only stand in for the platform: their own style is not checked.
execute_process(COMMAND ${JAVAC} --release 8 -nowarn -d ${OUT}/stubs ${stub_sources} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the stubs do not compile")
endif()
execute_process(COMMAND ${JAVAC} --release 8 -Xlint:all -Werror -cp ${OUT}/stubs -d ${OUT}/app ${app_sources}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Android host's Java does not compile against the stubs")
endif()

# "public static native void callX(boolean);" and "public static void openURL();" lines of a class.
function(bridge_members out classes)
  execute_process(COMMAND ${JAVAP} -cp ${classes} org.tidynest.game.TidyNestActivity
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "javap cannot read TidyNestActivity in ${classes}")
  endif()
  string(REGEX MATCHALL "public static native [^;\n]*;|public static void (openURL|openRateUs|ShowFullScreenAd|ShowRewardedVideo)\\(\\);"
         found "${listing}")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
bridge_members(device ${OUT}/app)
bridge_members(tested ${TEST_HOST_CLASSES})
if(NOT device STREQUAL tested)
  message(FATAL_ERROR "the Android activity's bridge is not the tested one:\n  device: ${device}\n  tested: ${tested}")
endif()
list(LENGTH device n)
message(STATUS "compiled; the activity's ${n} host methods and native callbacks match the JVM test's host")
