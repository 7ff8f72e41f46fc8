/*
 * Feeds hand-built load states to the async views and checks which face they show, with what
 * message and button. valueOf() and httpFailure() make the states, Builds records how often and
 * with what the data builder is called, and messageOf() and hasButton() read a status panel. The
 * tests then follow a view from one state to the next: data kept through a failed reload, and a
 * placeholder fading out over the new face. The last test covers the report view, which treats
 * some HTTP statuses as refusals.
 */
#include "WidgetsSupport.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "ui/AsyncValueView.h"
#include "ui/ReportAsyncView.h"
#include "ui/Skeletons.h"
#include "ui/StatusMessagePanel.h"

#include <QLabel>
#include <cstdlib>

using namespace quoven;

namespace {

// Status 0 stands for no reply and becomes a connection error; a positive status becomes a bad
// response. The failure is wrapped in an exception_ptr because that is how an AsyncValue carries
// its error.
std::exception_ptr httpFailure(int status)
{
    HttpFailure failure;
    failure.kind = status > 0 ? HttpFailureKind::badResponse : HttpFailureKind::connectionError;
    failure.status = status;
    failure.method = QStringLiteral("GET");
    return std::make_exception_ptr(failure);
}

// Sets the three parts independently, so that mixed states can be built too: a value together with
// an error is a reload that failed while the old data is still held.
AsyncValue<QString> valueOf(std::optional<QString> value, std::exception_ptr error, bool loading)
{
    AsyncValue<QString> v;
    v.value = std::move(value);
    v.error = std::move(error);
    v.isLoading = loading;
    return v;
}

// Records the data builder's calls.
struct Builds
{
    // One entry for each call, in order: the value to show and whether the last reload failed.
    QList<std::pair<QString, bool>> calls;
    // The returned builder keeps a pointer to this object, so Builds has to outlive the view. The
    // tests declare it before the view or its window, which are then destroyed first.
    AsyncValueView<QString>::DataBuilder builder()
    {
        return [this](const QString &value, bool reloadFailed) -> QWidget * {
            calls.append({value, reloadFailed});
            auto *label = new QLabel(value);
            label->setObjectName(QStringLiteral("dataFace"));
            return label;
        };
    }
};

// Gives an empty string when the face is no status panel or has no message, which is why the
// loading row below expects an empty message.
QString messageOf(QWidget *face)
{
    auto *panel = qobject_cast<StatusMessagePanel *>(face);
    return panel && panel->messageLabel() ? panel->messageLabel()->text() : QString();
}

bool hasButton(QWidget *face)
{
    auto *panel = qobject_cast<StatusMessagePanel *>(face);
    return panel && panel->actionButton();
}

}  // namespace

// The load, retry, failure and data faces of the async views.
class AsyncValueViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs even after a test has failed part-way, so an override set in placeholderFadesOut does
    // not reach the next test.
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void faces_data()
    {
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<int>("errorStatus");  // -1: none, 0: no reply
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<bool>("withMapper");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("button");

        const QString mapped = QStringLiteral("mapped");
        // The rows spell out how a face is chosen. A held value wins over loading and error.
        // Without one, loading shows the loading face, or the retrying face if an error is
        // present, and an error that is not loading shows the failed face.
        QTest::newRow("first load") << false << -1 << true << true << true << "loadingFace" << "" << false;
        // The message is the fixed retrying text although a mapper is set: the mapped text is used
        // only once the load has failed. The button is there during the retry too.
        QTest::newRow("retrying") << false << 0 << true << true << true << "retryingFace"
                                  << "Mất kết nối. Đang thử lại…" << true;
        QTest::newRow("failed, mapped") << false << 0 << false << true << true << "failedFace" << mapped << true;
        // Without a mapper the message comes from fallbackErrorText.
        QTest::newRow("failed, fallback") << false << 0 << false << true << false << "failedFace"
                                          << "Đã có lỗi xảy ra" << true;
        // With no callback there is nothing for a button to do, so the face must leave it out.
        QTest::newRow("retrying, no retry callback") << false << 0 << true << false << true << "retryingFace"
                                                     << "Mất kết nối. Đang thử lại…" << false;
        QTest::newRow("failed, no retry callback") << false << 0 << false << false << true << "failedFace" << mapped
                                                   << false;
        QTest::newRow("data") << true << -1 << false << true << true << "dataFace" << "" << false;
        QTest::newRow("data reloading") << true << -1 << true << true << true << "dataFace" << "" << false;
        QTest::newRow("data, reload failed") << true << 0 << false << true << true << "dataFace" << "" << false;
    }
    void faces()
    {
        QFETCH(bool, hasValue);
        QFETCH(int, errorStatus);
        QFETCH(bool, loading);
        QFETCH(bool, withRetry);
        QFETCH(bool, withMapper);
        QFETCH(QString, face);
        QFETCH(QString, message);
        QFETCH(bool, button);

        int retries = 0;
        AsyncViewSettings settings;
        settings.fallbackErrorText = QStringLiteral("Đã có lỗi xảy ra");
        if (withMapper)
            settings.errorText = [](const std::exception_ptr &) -> std::optional<QString> { return QStringLiteral("mapped"); };
        // The callback counts into a local variable, which is declared before the view and so
        // outlives it.
        if (withRetry)
            settings.onRetry = [&retries] { ++retries; };
        Builds builds;
        const auto value = valueOf(hasValue ? std::optional<QString>(QStringLiteral("v")) : std::nullopt,
                                   errorStatus >= 0 ? httpFailure(errorStatus) : nullptr, loading);
        std::unique_ptr<QWidget> view(asyncValueView(value, builds.builder(), QStringLiteral("Thử lại"),
                                                     QStringLiteral("Mất kết nối. Đang thử lại…"), settings));
        // The view is a class template, which cannot carry Q_OBJECT, so qobject_cast is not
        // available for it.
        auto *async = static_cast<AsyncValueView<QString> *>(view.get());
        QCOMPARE(async->face()->objectName(), face);
        if (face == u"dataFace") {
            // Building the view must call the builder exactly once. A data face is no status
            // panel, so the message and button checks are left out.
            QCOMPARE(builds.calls.size(), 1);
            QCOMPARE(builds.calls.front().second, errorStatus >= 0);  // the reload-failed flag
            return;
        }
        QCOMPARE(messageOf(async->face()), message);
        QCOMPARE(hasButton(async->face()), button);
        // The view is shown only where there is a button to click, since the click needs a visible
        // window. One click must run the callback once, whether the load has failed or is being
        // retried.
        if (button) {
            QVERIFY(test::showWindow(*view, QSize(400, 300)));
            test::click(qobject_cast<StatusMessagePanel *>(async->face())->actionButton());
            QCOMPARE(retries, 1);
        }
    }

    void failedReloadKeepsData()
    {
        Builds builds;
        std::unique_ptr<AsyncValueView<QString>> view(
            asyncValueView(valueOf(QStringLiteral("a"), nullptr, false), builds.builder(), QStringLiteral("Thử lại"),
                           QStringLiteral("Mất kết nối. Đang thử lại…")));
        QWidget *first = view->face();
        // Reloading with the same value keeps the face as it is.
        view->setValue(valueOf(QStringLiteral("a"), nullptr, true));
        // The same pointer means that the face was not rebuilt, so whatever state its widgets hold
        // survives the reload.
        QCOMPARE(view->face(), first);
        // The reload failed: the data stays, now flagged.
        view->setValue(valueOf(QStringLiteral("a"), httpFailure(0), false));
        QCOMPARE(view->phase(), AsyncPhase::data);
        QCOMPARE(view->face()->objectName(), QStringLiteral("dataFace"));
        // Two calls after three states: the first build, nothing for the reload, and a rebuild
        // with the flag when it failed.
        QCOMPARE(builds.calls, (QList<std::pair<QString, bool>>{{"a", false}, {"a", true}}));
        // A later success clears the flag.
        view->setValue(valueOf(QStringLiteral("b"), nullptr, false));
        QCOMPARE(builds.calls.back(), (std::pair<QString, bool>{"b", false}));
    }

    void placeholderFadesOut_data()
    {
        QTest::addColumn<bool>("reducedMotion");
        QTest::addColumn<bool>("toData");
        QTest::newRow("to data, fades") << false << true;
        QTest::newRow("to failure, fades") << false << false;
        QTest::newRow("reduced motion, replaced") << true << true;
    }
    void placeholderFadesOut()
    {
        QFETCH(bool, reducedMotion);
        QFETCH(bool, toData);
        overrideAnimationsDisabled(reducedMotion);
        Builds builds;
        AsyncViewSettings settings;
        settings.loadingPlaceholder = [] { return new SkeletonList(4); };
        QWidget window;
        // The window is the view's parent and destroys it, so the plain pointer needs no delete.
        auto *view = asyncValueView(valueOf(std::nullopt, nullptr, true), builds.builder(), QStringLiteral("Thử lại"),
                                    QStringLiteral("Mất kết nối. Đang thử lại…"), settings, &window);
        view->resize(400, 300);
        QVERIFY(test::showWindow(window, QSize(400, 300)));
        auto *skeleton = qobject_cast<SkeletonList *>(view->face());
        QVERIFY(skeleton);
        // Four rows at 14 + 16 = 30 pixels each make 120, with the last row's gap counted in.
        QCOMPARE(skeleton->height(), 4 * (14 + 16));

        view->setValue(toData ? valueOf(QStringLiteral("x"), nullptr, false) : valueOf(std::nullopt, httpFailure(0), false));
        // The new face is in place at once, even while the old placeholder is still fading.
        QCOMPARE(view->face()->objectName(), toData ? QStringLiteral("dataFace") : QStringLiteral("failedFace"));
        if (reducedMotion) {
            // With reduced motion the placeholder is not kept, so there is nothing fading even
            // right after the change.
            QVERIFY(!view->fading());
            return;
        }
        QCOMPARE(view->fading(), static_cast<QWidget *>(skeleton));  // the same placeholder, over the new face
        // Goes on as soon as the fade has ended; the long timeout only bounds the wait on a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(!view->fading(), 20000);
    }

    void reportRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("button");
        QTest::newRow("403: refused, no button") << 403 << "bao-cao-tu-choi" << false;
        QTest::newRow("400: refused with the sentence") << 400 << "bao-cao-tu-choi" << false;
        QTest::newRow("500: the failure face") << 500 << "failedFace" << true;
    }
    void reportRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, face);
        QFETCH(bool, button);
        const AppLocalizations texts = AppLocalizationsVi();
        const auto error = httpFailure(status);
        // A retry callback is passed in every row, so a missing button at 400 and 403 comes from
        // the refusal itself. The data builder is not needed, as no row has a value.
        std::unique_ptr<ReportAsyncView<QString>> view(reportAsyncView<QString>(
            valueOf(std::nullopt, error, false), [](const QString &v) -> QWidget * { return new QLabel(v); }, texts,
            [] {}));
        QCOMPARE(view->face()->objectName(), face);
        QCOMPARE(hasButton(view->face()), button);
        // Only 400 shows the sentence worked out from the error; 403 and 500 show the fixed text,
        // though on different faces.
        QCOMPARE(messageOf(view->face()),
                 status == 400 ? friendlyError(error, texts) : QStringLiteral("Đã có lỗi xảy ra"));
    }
};

QUOVEN_TEST(AsyncValueViewTest)
#include "AsyncValueViewTest.moc"
