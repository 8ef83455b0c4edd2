// A module a test plug-in's plugin.or loads with DynLib.Load.
extern "C" int plugin_test_module_answer() { return 42; }
