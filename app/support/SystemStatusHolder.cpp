#include "support/SystemStatusHolder.h"

#include "core/errors/ErrorTypeName.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"
#include "core/refresh/DetachedTask.h"
#include "support/SupportLog.h"
#include "core/time/Clock.h"

#include <QJsonObject>

#include <QGuiApplication>
#include <QJsonArray>

namespace quoven {

namespace {

const QString noticesPath = QStringLiteral("/system/notices");
const QString publicStatusPath = QStringLiteral("/system/status");

bool outlivesSignInChange(const SystemNotice &notice)
{
    return notice.kind == u"BAO_TRI" || notice.kind == u"SU_CO";
}

// The notices the answer carries; an element without an id, kind or title
// is skipped.
std::optional<QList<SystemNotice>> noticesOf(const QJsonValue &answer)
{
    const QJsonValue list = answer.toObject().value(QStringLiteral("notices"));
    if (!list.isArray())
        return std::nullopt;
    QList<SystemNotice> notices;
    for (const QJsonValue &item : list.toArray()) {
        const QJsonObject o = item.toObject();
        SystemNotice notice{o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("loai")).toString(),
                            o.value(QStringLiteral("tieu_de")).toString(),
                            o.value(QStringLiteral("noi_dung")).toString()};
        if (notice.id.isEmpty() || notice.kind.isEmpty() || !o.value(QStringLiteral("tieu_de")).isString())
            continue;
        notices << notice;
    }
    return notices;
}

bool orderingPausedIn(const QJsonValue &answer)
{
    const QJsonValue pause = answer.toObject().value(QStringLiteral("ordering_pause"));
    return pause.isObject() && pause.toObject().value(QStringLiteral("paused")) == QJsonValue(true);
}

}  // namespace

const NotifierProvider<SystemStatusNotifier> systemStatusProvider(
    "systemStatus", [](Ref &ref) { return std::make_unique<SystemStatusNotifier>(ref.container()); },
    ProviderLifetime::keepAlive);

SystemStatusNotifier::SystemStatusNotifier(ProviderContainer &container)
    : Notifier<SystemStatus>(SystemStatus{})
    , m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

SystemStatusNotifier::~SystemStatusNotifier()
{
    *m_alive = false;
    if (m_timer)
        m_timer->stop();
}

void SystemStatusNotifier::setSystemStatusSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn)
        return;
    m_signedIn = signedIn;
    ++m_generation;
    SystemStatus next = state();
    next.notices.removeIf([](const SystemNotice &n) { return !outlivesSignInChange(n); });
    setState(next);
    if (isStarted()) {
        std::weak_ptr<bool> alive = m_alive;
        SystemStatusNotifier *self = this;
        runDetached(
            [alive, self]() -> QCoro::Task<> {
                if (!alive.expired())
                    co_await self->refreshSystemStatus();
            },
            QStringLiteral("[thong-bao-he-thong] làm mới"));
    }
}

QCoro::Task<> SystemStatusNotifier::startSystemStatus()
{
    if (!m_timer) {
        const std::weak_ptr<bool> alive = m_alive;
        SystemStatusNotifier *self = this;
        auto refreshLater = [alive, self] {
            if (alive.expired())
                return;
            runDetached(
                [alive, self]() -> QCoro::Task<> {
                    if (!alive.expired())
                        co_await self->refreshSystemStatus();
                },
                QStringLiteral("[thong-bao-he-thong] làm mới"));
        };
        m_timer.reset(appClock().createTimer());
        m_timer->setSingleShot(false);
        QObject::connect(m_timer.get(), &ClockTimer::timeout, refreshLater);
        m_timer->start(refreshInterval);
        m_resumeListener = std::make_unique<QObject>();
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::applicationStateChanged, m_resumeListener.get(),
                             [refreshLater](Qt::ApplicationState s) {
                                 if (s == Qt::ApplicationActive)
                                     refreshLater();
                             });
        }
    }
    co_await refreshSystemStatus();
}

QCoro::Task<> SystemStatusNotifier::refreshSystemStatus()
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<bool> containerAlive = m_containerAlive;
    SystemStatusNotifier *self = this;
    const quint64 generation = m_generation;
    const bool signedIn = m_signedIn;
    const std::shared_ptr<ApiClient> client = m_container->read(apiClientProvider);
    try {
        QJsonValue answer;
        bool usePublic = !signedIn;
        if (signedIn) {
            try {
                answer = (co_await client->get(noticesPath)).json;
            } catch (const std::exception &error) {
                qCInfo(lcSupport).noquote()
                    << "[thong-bao-he-thong] /system/notices lỗi, lùi về công khai: " + errorTypeName(error);
                usePublic = true;
            }
        }
        if (usePublic)
            answer = (co_await client->get(publicStatusPath)).json;
        if (alive.expired() || containerAlive.expired() || self->m_generation != generation)
            co_return;
        if (const auto notices = noticesOf(answer)) {
            SystemStatus next = self->state();
            next.notices = *notices;
            next.orderingPaused = orderingPausedIn(answer);
            self->setState(next);
        }
    } catch (const std::exception &error) {
        qCInfo(lcSupport).noquote() << "[thong-bao-he-thong] đọc máy chủ lỗi: " + errorTypeName(error);
    }
}

}  // namespace quoven
