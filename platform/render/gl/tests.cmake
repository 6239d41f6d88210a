# Window tests: the program under a virtual display with Mesa's software rasterizer.
# Included after the `arcade` target exists.
if(NOT TARGET arcade)
  return()
endif()

# The screenshot checker; a .cc source, so the window library's *.cpp glob leaves it out.
add_executable(render_smoke_check ${CMAKE_CURRENT_LIST_DIR}/smoke_check.cc)
target_include_directories(render_smoke_check PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(render_smoke_check SYSTEM PRIVATE ${GLM_INCLUDE_DIR} ${STB_INCLUDE_DIR})

foreach(case portrait landscape tiny no-font no-display)
  add_test(NAME window.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh ${case} $<TARGET_FILE:arcade>
                   $<TARGET_FILE:render_smoke_check> ${CMAKE_BINARY_DIR}/window_test)
  set_tests_properties(window.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
