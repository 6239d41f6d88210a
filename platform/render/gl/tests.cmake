# Window tests: the program under a virtual display with Mesa's software rasterizer.
# Included after the `arcade` target exists.
if(NOT TARGET arcade)
  return()
endif()

# The screenshot checkers; .cc sources, so the window library's *.cpp glob leaves them out.
foreach(checker smoke sprite)
  add_executable(render_${checker}_check ${CMAKE_CURRENT_LIST_DIR}/${checker}_check.cc)
  target_include_directories(render_${checker}_check PRIVATE ${PROJECT_SOURCE_DIR})
  target_include_directories(render_${checker}_check SYSTEM PRIVATE ${GLM_INCLUDE_DIR} ${STB_INCLUDE_DIR})
endforeach()

# Pixel checks of real scenes drawn by the renderer; a .cc source like the checkers.
add_executable(render_scene_checks ${CMAKE_CURRENT_LIST_DIR}/scene_checks.cc)
arcade_link_games(render_scene_checks)
target_link_libraries(render_scene_checks PRIVATE platform_app platform_testing platform_gl GTest::gtest)
target_include_directories(render_scene_checks SYSTEM PRIVATE ${STB_INCLUDE_DIR})

foreach(case portrait tall landscape tiny huge zero-frames test-scene no-font no-display sprites no-emoji)
  set(checker render_smoke_check)
  if(case MATCHES "sprites|no-emoji")
    set(checker render_sprite_check)
  endif()
  add_test(NAME window.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh ${case} $<TARGET_FILE:arcade>
                   $<TARGET_FILE:${checker}> ${CMAKE_BINARY_DIR}/window_test)
  set_tests_properties(window.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
add_test(NAME window.scenes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh scenes $<TARGET_FILE:arcade>
                 $<TARGET_FILE:render_scene_checks> ${CMAKE_BINARY_DIR}/window_test)
set_tests_properties(window.scenes PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Closing the window, as a window manager does and as a desktop without one can.
find_package(X11)
if(X11_FOUND)
  add_executable(window_closer ${CMAKE_CURRENT_LIST_DIR}/window_closer.cc)
  target_link_libraries(window_closer PRIVATE X11::X11)
  foreach(case close-wm close-destroy close-kill)
    add_test(NAME window.${case}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh ${case} $<TARGET_FILE:arcade>
                     $<TARGET_FILE:window_closer> ${CMAKE_BINARY_DIR}/window_test)
    set_tests_properties(window.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
endif()
