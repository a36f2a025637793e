find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(i18n_tests PRIVATE Qt6::Test)
