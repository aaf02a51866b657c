# Start-up: the configurator built from its own main, with a hook that quits
# at the main window's first paint, against a bare Qt program showing one
# window of the same size. startup_bench.py times them as whole processes.
if(TESSLAR_GUI)
  add_executable(startup_configurator ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_CURRENT_LIST_DIR}/quit_at_first_paint.cpp)
  target_link_libraries(startup_configurator PRIVATE tesslar_app)
  add_executable(startup_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/quit_at_first_paint.cpp)
  target_link_libraries(startup_bare_window PRIVATE Qt6::Widgets)
endif()
