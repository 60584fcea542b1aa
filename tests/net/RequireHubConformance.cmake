# Read by ctest after the test discovery: the tests of our hub client run
# against the loopback hub only once the official client has passed it.
foreach(t IN LISTS net_tests_TESTS)
  if(t MATCHES "^(HubClientTest|ChatServiceTest)\\.")
    set_tests_properties("${t}" PROPERTIES FIXTURES_REQUIRED hub_conformance)
  endif()
endforeach()
