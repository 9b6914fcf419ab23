#pragma once
// The calling rules of r101.h, checked at the door of every entry point before it touches any of
// the module's objects:
//  - one thread: every call comes from the thread that made the first one (the host's GUI
//    thread); a call from another thread throws, since the module's objects, its connection and
//    Qt's widgets belong to that thread;
//  - one run at a time: while an export or the archive runs, a call of any entry point from
//    inside it (the archive's progress callback, or an event of the host that the run lets
//    through) throws an error saying the module is busy, and the run goes on, to its end or its
//    own error, on objects that are all still there. LibExit there would destroy the connection
//    under the running statement; DBSyncXE would switch the run to another database.

#include <QString>

class HostCall {
public:
    enum class Kind {
        Call,  // an entry point that ends before anything of the host can run
        Run,  // an export, the archive, the preflight: the module is busy until it returns
    };

    // Throws ModuleError when the call breaks a rule; `entryPoint` names it in the message.
    explicit HostCall(const char *entryPoint, Kind kind = Kind::Call);
    ~HostCall();
    HostCall(const HostCall &) = delete;
    HostCall &operator=(const HostCall &) = delete;

private:
    bool m_run = false;
};
