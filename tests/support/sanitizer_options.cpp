// The fault-guard tests raise real faults on purpose: the address sanitizer must leave those
// signals to the guard instead of reporting them.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:allow_user_segv_handler=1";
}
