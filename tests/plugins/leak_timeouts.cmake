# Read by ctest after the discovered tests: the 10,000-preview leak runs take
# about a minute each under Wine.
set_tests_properties(PluginLeaks.RotoKnob PluginLeaks.OvalKey PROPERTIES TIMEOUT 600)
