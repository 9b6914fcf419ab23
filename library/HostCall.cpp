#include "library/HostCall.h"

#include "platform/core/Errors.h"

#include <atomic>
#include <thread>

namespace {

// The thread of the first call: set once, compared by every later call from any thread.
std::atomic<std::thread::id> s_hostThread{};
// The run in progress, on the host's thread only.
const char *s_running = nullptr;

}  // namespace

HostCall::HostCall(const char *entryPoint, Kind kind)
{
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id first{};
    if (!s_hostThread.compare_exchange_strong(first, self) && first != self)
        throw ModuleError(QStringLiteral("%1 foi chamada por outra thread: o módulo R101 aceita chamadas apenas da thread que "
                                         "fez a primeira chamada (a thread da interface gráfica do programa hospedeiro).")
                              .arg(QLatin1String(entryPoint)));
    if (s_running)
        throw ModuleError(QStringLiteral("%1 foi chamada enquanto %2 ainda está em andamento: o módulo R101 está ocupado. "
                                         "Chame-a depois que %2 terminar, não do aviso de progresso nem de um evento "
                                         "tratado durante a execução.")
                              .arg(QLatin1String(entryPoint), QLatin1String(s_running)));
    if (kind == Kind::Run) {
        m_run = true;
        s_running = entryPoint;
    }
}

HostCall::~HostCall()
{
    if (m_run)
        s_running = nullptr;
}
