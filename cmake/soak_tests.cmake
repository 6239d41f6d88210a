# Read by ctest before it runs: one soak case per registered scene and seed, from the
# program's own scene list, so a scene added later is soaked without an edit here.
# ARCADE_PROGRAM, ARCADE_SOAK_DATA, ARCADE_SOAK_FRAMES and ARCADE_SOAK_SEEDS come from the
# file that includes this one.
execute_process(COMMAND "${ARCADE_PROGRAM}" --list-scenes OUTPUT_VARIABLE scenes RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  add_test(soak_lists_scenes "${ARCADE_PROGRAM}" --list-scenes)
  return()
endif()
string(REPLACE "\n" ";" scenes "${scenes}")
foreach(scene ${scenes})
  if(scene STREQUAL "")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${scene}" id)
  foreach(seed ${ARCADE_SOAK_SEEDS})
    set(name "soak_${id}_${seed}")
    # Each case keeps its own store, so parallel cases never share progress.
    add_test(${name} "${ARCADE_PROGRAM}" --headless --play ${seed} --frames ${ARCADE_SOAK_FRAMES}
             --data "${ARCADE_SOAK_DATA}/${id}_${seed}" --scene "${scene}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ARCADE_QUIET=1" LABELS soak)
  endforeach()
endforeach()
