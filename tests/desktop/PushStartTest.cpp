#include "core/platform/PushService.h"
#include "desktop/PushNotificationService.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace quoven;

namespace {

// A push platform whose set-up waits until the test lets it end, and can be
// told to fail.
class GatedPush final : public PushService
{
public:
    int calls = 0;
    bool failNext = false;

    bool isSupported() const override { return true; }
    QCoro::Task<> initialize() override
    {
        ++calls;
        const bool fail = std::exchange(failNext, false);
        co_await Gate{this};
        if (fail)
            throw std::runtime_error("push set-up failed");
    }
    QCoro::Task<std::optional<QString>> deviceToken() override { co_return std::nullopt; }
    QCoro::Task<> reset() override { co_return; }

    bool isWaiting() const { return !m_waiting.empty(); }
    void release()
    {
        for (std::coroutine_handle<> handle : std::exchange(m_waiting, {}))
            handle.resume();
    }

private:
    struct Gate
    {
        GatedPush *push;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { push->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    std::vector<std::coroutine_handle<>> m_waiting;
};

struct CallerEnd
{
    bool done = false;
    bool failed = false;
};

QCoro::Task<> callInitialize(std::shared_ptr<PushNotificationService> service, CallerEnd &end)
{
    try {
        co_await service->initialize();
    } catch (const std::runtime_error &) {
        end.failed = true;
    }
    end.done = true;
}

}  // namespace

// The push start-up is one shared run: callers meanwhile await it, and a
// failed run lets the next call try again.
class PushStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void concurrentCallersShareOneRun()
    {
        GatedPush platform;
        const auto service = std::make_shared<PushNotificationService>(&platform);
        CallerEnd first;
        CallerEnd second;
        auto a = callInitialize(service, first);
        auto b = callInitialize(service, second);
        QCOMPARE(platform.calls, 1);
        // The second caller waits for the run under way instead of
        // returning before push is set up.
        QVERIFY(!first.done);
        QVERIFY(!second.done);
        platform.release();
        QTRY_VERIFY_WITH_TIMEOUT(first.done && second.done, 10000);
        QVERIFY(!first.failed && !second.failed);
        QVERIFY(service->isActive());
        // Finished: a later call returns at once, with no new set-up.
        CallerEnd later;
        auto c = callInitialize(service, later);
        QTRY_VERIFY_WITH_TIMEOUT(later.done, 10000);
        QCOMPARE(platform.calls, 1);
    }

    void aFailedRunIsTriedAgain()
    {
        GatedPush platform;
        platform.failNext = true;
        const auto service = std::make_shared<PushNotificationService>(&platform);
        CallerEnd first;
        CallerEnd second;
        auto a = callInitialize(service, first);
        auto b = callInitialize(service, second);
        platform.release();
        QTRY_VERIFY_WITH_TIMEOUT(first.done && second.done, 10000);
        // Every caller of the failed run hears of its failure.
        QVERIFY(first.failed && second.failed);
        QVERIFY(!service->isActive());
        CallerEnd retry;
        auto c = callInitialize(service, retry);
        QCOMPARE(platform.calls, 2);
        QVERIFY(platform.isWaiting());
        platform.release();
        QTRY_VERIFY_WITH_TIMEOUT(retry.done, 10000);
        QVERIFY(!retry.failed);
        QVERIFY(service->isActive());
    }
};

QUOVEN_TEST(PushStartTest)
#include "PushStartTest.moc"
