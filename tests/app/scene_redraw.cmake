# Drawing only what changed against drawing everything, over a scripted minute of each scene.
add_executable(redraw_tests ${CMAKE_CURRENT_SOURCE_DIR}/scene_redraw_test.cpp ${WUMBLERS_TEST_CACHE_HOME})
target_link_libraries(redraw_tests PRIVATE wumblers_app engine_testing GTest::gtest_main)
target_compile_definitions(redraw_tests PRIVATE
  WUMBLERS_ASSETS_DIR="${WUMBLERS_ASSETS_DIR}"
  WUMBLERS_GENERATED_ASSETS_DIR="${WUMBLERS_GENERATED_ASSETS_DIR}")
if(TARGET generated_assets)
  add_dependencies(redraw_tests generated_assets)
endif()
gtest_discover_tests(redraw_tests DISCOVERY_TIMEOUT 60)
