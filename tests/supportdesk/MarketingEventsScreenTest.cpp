/*
 * Drives the promotions page as a real widget against a sample store behind a test server: clicks
 * and keys go in, and the tests look at the rows, dialogs and recorded requests that come out.
 * init builds the server, store and signed-in owner anew for each test, and cleanup takes
 * everything down in reverse. Events are put into the store before the page is made, because the
 * page loads its list when it opens. Time comes from the fixture's clock, so retries and the
 * self-closing confirmation move on when a test advances it. The last two tests use the banner
 * preview alone.
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/MarketingRepository.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleMarketingArea.h"
#include "support/standin/SampleStore.h"
#include "support/ui/BannerPreview.h"
#include "support/ui/MarketingCalendar.h"
#include "support/ui/MarketingEventDialog.h"
#include "support/ui/MarketingEventsScreen.h"
#include "support/ui/MarketingWidgets.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/LabeledSwitch.h"
#include "ui/SearchField.h"
#include "ui/dates/LocalZone.h"
#include "ui/theme/Motion.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

// Stand for the header's search text and for the flag by which the page claims the header's search
// box. The page gets their addresses, so they live at namespace scope and outlast it; the values
// themselves are read and set through the fixture's container.
const StateProvider<QString> eventsTestSearch("eventsTestSearch", [](Ref &) { return QString(); });
const StateProvider<bool> eventsTestPageSearch("eventsTestPageSearch", [](Ref &) { return false; });

// A date given as {} is sent as an empty text, not as null or a missing key, and the phase treats
// it as no date.
QJsonObject testEvent(const QString &id, const QString &name, const QString &status, const QString &start,
                      const QString &end)
{
    return QJsonObject{{QStringLiteral("id"), id},           {QStringLiteral("name"), name},
                       {QStringLiteral("status"), status},   {QStringLiteral("type"), QStringLiteral("VOUCHER")},
                       {QStringLiteral("start_date"), start}, {QStringLiteral("end_date"), end}};
}

MarketingEvent bannerEvent(const QString &id)
{
    MarketingEvent e;
    e.id = id;
    e.name = QStringLiteral("Banner ") + id;
    e.status = QStringLiteral("ACTIVE");
    return e;
}

QStringList rowIds(QWidget *screen)
{
    QStringList ids;
    // Rows and cards are both looked for, so the same check works at any page width, and hidden
    // ones are passed over. The order is that of the widget tree, which the tests compare with the
    // order of the list.
    for (QWidget *row : screen->findChildren<QWidget *>()) {
        const QString name = row->objectName();
        if ((name.startsWith(u"marketing-event-row-") || name.startsWith(u"marketing-event-card-")) && row->isVisible())
            ids << name.section(u'-', 3);
    }
    return ids;
}

// The full name a visible row shows for the event ("" when none does).
QString shownName(QWidget *screen, const QString &id)
{
    // A hidden label of the same name is passed over, so the answer is what the user can see now.
    for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("marketing-event-name-") + id))
        if (label->isVisible())
            return label->toolTip();
    return {};
}

}  // namespace

// The events page over the stand-in, driven with real events: the faces of
// the list, filters and search, the row actions one at a time, the banner
// preview and the calendar.
class MarketingEventsScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, so it has to be destroyed before f.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // 12:00 in the store.
    const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(5, 0), Qt::UTC);

    void setEvents(const QList<QJsonObject> &events)
    {
        standin::SampleMarketingData *data = standin::sampleMarketingOf(*store);
        // A failing QVERIFY leaves this helper and not the test that called it: the test is marked
        // as failed but runs on.
        QVERIFY(data);
        data->events = events;
    }
    QList<QJsonObject> fourEvents()
    {
        // Seen from 16 December 2026 these are one event running, one upcoming, one draft without
        // dates and one disabled. The disabled one lies in the past, yet its phase is DISABLED, so
        // none of the four is ENDED. Tests rely on the order, with "run" as the first.
        return {testEvent(QStringLiteral("run"), QStringLiteral("Giờ Vàng Cà Phê"), QStringLiteral("ACTIVE"),
                          QStringLiteral("2026-12-14"), QStringLiteral("2026-12-21")),
                testEvent(QStringLiteral("up"), QStringLiteral("Tết sum vầy"), QStringLiteral("ACTIVE"),
                          QStringLiteral("2027-01-20"), QStringLiteral("2027-01-30")),
                testEvent(QStringLiteral("draft"), QStringLiteral("Nháp"), QStringLiteral("DRAFT"), {}, {}),
                testEvent(QStringLiteral("off"), QStringLiteral("Tắt rồi"), QStringLiteral("DISABLED"),
                          QStringLiteral("2026-01-01"), QStringLiteral("2026-01-05"))};
    }
    // The page at a width of `width`.
    MarketingEventsScreen *showScreen(int width)
    {
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        auto *screen = new MarketingEventsScreen(*f->container, {&eventsTestSearch, &eventsTestPageSearch});
        box->addWidget(screen);
        // A failure here is a warning and not an abort, since the helper has to return a page; the
        // checks of the calling test then fail on what is missing.
        if (!showWindow(*window, QSize(width, 900)))
            qWarning("window not exposed");
        if (!QTest::qWaitFor([screen] { return screen->findChild<QWidget *>(QStringLiteral("marketing-events-content")); }))
            qWarning("the page never showed its content");
        // Lets queued layout work finish before the caller measures or clicks.
        QCoreApplication::processEvents();
        return screen;
    }
    template<class T = QWidget>
    T *find(QWidget *root, const QString &name)
    {
        T *found = nullptr;
        // The child is looked up again at each poll, because the page builds its rows anew and an
        // earlier pointer may be gone. After three seconds it warns and returns the last result,
        // which may be null.
        if (!QTest::qWaitFor([&] {
                found = root->findChild<T *>(name);
                return found && found->isVisible();
            }, 3000))
            qWarning("%s never showed", qPrintable(name));
        return found;
    }
    int listLoads() const
    {
        // Counts the requests the server has recorded so far. Tests take the number before an
        // action and compare it afterwards, so loads made while the page opened do not matter.
        return int(f->server.requestsTo(QStringLiteral("GET"), QStringLiteral("/stores/%1/events").arg(SampleStore::storeId()))
                       .size());
    }

    // While set, every load of the list is taken and never answered: the page
    // can then show a saved event only from the save's own answer (a save
    // sets off more than one reload).
    bool holdLists = false;
    void serveListsUnlessHeld()
    {
        // The flag and the store's events are read at each request and not when the route is set
        // up. A test can therefore hold the lists, let them go again or change an event halfway,
        // and the next load follows.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{storeId}/events"), [this](const standin::RecordedRequest &) {
            if (holdLists)
                return Reply::failure(standin::Fault::noReply);
            QJsonArray rows;
            for (const QJsonObject &event : standin::sampleMarketingOf(*store)->events)
                rows.append(event);
            return Reply::json(QJsonObject{{QStringLiteral("events"), rows}});
        });
    }
    // Opens the editor with a button of the page and types a name into it.
    MarketingEventDialog *editorWithName(QWidget *screen, const QString &button, const QString &name)
    {
        click(find(screen, button));
        MarketingEventDialog *editor = nullptr;
        // The dialog opens some time after the click, so it is waited for. Null means that it
        // never came, which the callers check before they use the editor.
        if (!QTest::qWaitFor([&] { return (editor = inOpenDialogs<MarketingEventDialog>(QStringLiteral("marketing-event-dialog"))); }))
            return nullptr;
        auto *field = editor->findChild<AppTextField *>(QStringLiteral("promotion-name"));
        // When an event is edited the field already holds its name, and typing would add to it.
        // keyClicks turns each character into Latin-1, which is why the names typed in these tests
        // carry no Vietnamese accents.
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), name);
        return editor;
    }
    void useLanguage(const QString &language)
    {
        // Vietnamese is what the page shows without any setting, as the texts in the other tests
        // rely on, so "vi" needs no change here.
        if (language == u"en")
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
    }

private Q_SLOTS:
    void init()
    {
        // With animations off, dialogs and page changes do not add their own running time to the
        // waits.
        overrideAnimationsDisabled(true);
        f = std::make_unique<NetFixture>();
        // Set before the store and the sign-in, so that nothing starts from the machine's real
        // time.
        f->clock.setNow(now);
        holdLists = false;
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        signInSampleOwner(*f, *store);
    }
    void cleanup()
    {
        // The order matters: dialogs and page still use the container, and the store uses the
        // fixture's server, so each goes before what it depends on.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
        // An empty value takes the override away instead of forcing animations on, so later test
        // classes are not affected.
        overrideAnimationsDisabled(std::nullopt);
    }

    // The calendar's today is the store's day, whatever the PC's zone: at
    // 18:30 UTC on the 17th it is already the 18th in the store.
    void calendarTodayIsTheStoresDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("PC on UTC") << QByteArray("UTC");
        QTest::newRow("PC in New York") << QByteArray("America/New_York");
        QTest::newRow("PC in the store's zone") << QByteArray("Asia/Ho_Chi_Minh");
    }
    void calendarTodayIsTheStoresDay()
    {
        QFETCH(QByteArray, zone);
        const LocalZone local(zone.constData());
        // Replaces the time set in init, before the page is made. At this moment New York has
        // 13:30 on the 17th and the store 01:30 on the 18th, so a today taken from the PC's zone
        // would fail the first two rows.
        f->clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(18, 30), Qt::UTC));
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->addWidget(new MarketingEventsScreen(*f->container, {&eventsTestSearch, &eventsTestPageSearch}));
        QVERIFY(showWindow(*window, QSize(1200, 900)));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<MarketingMonthGrid *>(), 10000);
        QCOMPARE(window->findChild<MarketingMonthGrid *>()->today(), QDate(2026, 12, 18));
    }

    void loadFailureShowsRetry()
    {
        // Three failures have to use up the client's own attempts and leave none over: the load
        // started by the retry button must get the normal list. A change in the number of attempts
        // changes this count.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/stores/{id}/events"));
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        // Built by hand, because showScreen waits for the content and a failed load shows another
        // face first.
        auto *screen = new MarketingEventsScreen(*f->container, {&eventsTestSearch, &eventsTestPageSearch});
        box->addWidget(screen);
        QVERIFY(showWindow(*window, QSize(1000, 900)));
        // The client's own retries wait on the app clock.
        QVERIFY(QTest::qWaitFor([&] {
            // Moves the clock half a second at each poll. Without it the pause between two
            // attempts would never end and the failed face would not appear.
            f->clock.advance(std::chrono::milliseconds(500));
            return screen->findChild<QWidget *>(QStringLiteral("failedFace")) != nullptr;
        }));
        QWidget *face = screen->findChild<QWidget *>(QStringLiteral("failedFace"));
        const QList<QLabel *> labels = face->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == u"Đã có lỗi xảy ra"; }));
        auto *retry = face->findChild<SecondaryButton *>();
        QVERIFY(retry);
        click(retry);
        QVERIFY(find(screen, QStringLiteral("marketing-events-content")));
    }

    void emptyListFaces()
    {
        setEvents({});
        MarketingEventsScreen *screen = showScreen(1000);
        QVERIFY(find(screen, QStringLiteral("marketing-events-empty")));
        // With no events the preview shows its placeholder and no arrows, and the calendar has no
        // legend.
        QVERIFY(find(screen, QStringLiteral("banner-preview-trong")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("marketing-calendar-legend-entries")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("banner-preview-truoc")));
        // The page keeps the header's search box in use.
        QTRY_VERIFY(f->container->read(eventsTestPageSearch));
    }

    // The filters and the create button stand where they stay from the
    // first frame the page shows: no band above them that only a pointer
    // move takes away. The list loaded before the page is made (a return to
    // the page) or after it shows, at three widths and in both languages.
    void toolbarStaysPutAfterShow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<QString>("locale");
        for (const int width : {1280, 1000, 700}) {
            for (const bool before : {true, false}) {
                for (const char *locale : {"vi", "en"}) {
                    // Three widths, two load orders and two languages make twelve rows, each with
                    // its own name in the test log.
                    QTest::addRow("%d, %s, %s", width, before ? "loaded before" : "loaded after", locale)
                        << width << before << QString::fromLatin1(locale);
                }
            }
        }
    }
    void toolbarStaysPutAfterShow()
    {
        QFETCH(int, width);
        QFETCH(bool, loadedBefore);
        QFETCH(QString, locale);
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(locale)));
        setEvents(fourEvents());
        Subscription held;
        if (loadedBefore) {
            // This listener makes the list load before there is a page. It is kept to the end of
            // the test, so the page starts with the value already there; in the other rows held
            // stays empty and the page loads for itself.
            held = f->container->listen(marketingEventsProvider, [](const AsyncValue<QList<MarketingEvent>> &) {}, true);
            QTRY_VERIFY(f->container->read(marketingEventsProvider).hasValue());
        }
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        auto *screen = new MarketingEventsScreen(*f->container, {&eventsTestSearch, &eventsTestPageSearch});
        box->addWidget(screen);
        QVERIFY(showWindow(*window, QSize(width, 900)));
        QWidget *pill = nullptr;
        QWidget *create = nullptr;
        QTRY_VERIFY((pill = find(screen, QStringLiteral("marketing-filter-ALL")))
                    && (create = find(screen, QStringLiteral("marketing-create"))));
        QCoreApplication::processEvents();
        // Positions are taken relative to the window and not the parent, so a band appearing
        // anywhere above the toolbar would change them.
        const QPoint pillFirst = pill->mapTo(window.get(), QPoint(0, 0));
        const QPoint createFirst = create->mapTo(window.get(), QPoint(0, 0));
        // The toolbar sits at the top of the page: the page's 16 px and the
        // row's own room, nothing more.
        QVERIFY2(pillFirst.y() <= 16 + 12, qPrintable(QString::number(pillFirst.y())));
        QVERIFY2(createFirst.y() <= 16 + 12, qPrintable(QString::number(createFirst.y())));

        // A pointer passing over the page, and time for any late layout.
        QTest::mouseMove(window.get(), QPoint(width / 2, 300));
        QTest::mouseMove(window.get(), createFirst + QPoint(4, 4));
        QCoreApplication::processEvents();
        // Looked up again, since a late layout may have replaced the widgets. The positions must
        // then match to the pixel.
        QWidget *pillNow = find(screen, QStringLiteral("marketing-filter-ALL"));
        QWidget *createNow = find(screen, QStringLiteral("marketing-create"));
        QCOMPARE(pillNow->mapTo(window.get(), QPoint(0, 0)), pillFirst);
        QCOMPARE(createNow->mapTo(window.get(), QPoint(0, 0)), createFirst);
        // A click where the button was first drawn opens the editor.
        click(createNow);
        QTRY_COMPARE(openDialogRoutes().size(), 1);
    }

    void filterChipsAndToggles()
    {
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(1000);
        QTRY_COMPARE(rowIds(screen), (QStringList{"run", "up", "draft", "off"}));
        // A draft is not live: off like a disabled one.
        QVERIFY(!find<LabeledSwitch>(screen, QStringLiteral("marketing-event-switch-draft"))->value());
        QVERIFY(!find<LabeledSwitch>(screen, QStringLiteral("marketing-event-switch-off"))->value());
        QVERIFY(find<LabeledSwitch>(screen, QStringLiteral("marketing-event-switch-run"))->value());
        click(find(screen, QStringLiteral("marketing-filter-ONGOING")));
        QTRY_COMPARE(rowIds(screen), QStringList{"run"});
        click(find(screen, QStringLiteral("marketing-filter-UPCOMING")));
        QTRY_COMPARE(rowIds(screen), QStringList{"up"});
        // "off" ended in January but is disabled, and that decides its phase, so this filter has
        // nothing to show.
        click(find(screen, QStringLiteral("marketing-filter-ENDED")));
        QTRY_VERIFY(find(screen, QStringLiteral("marketing-events-empty")));
        // The calendar still holds every event.
        auto *grid = find<MarketingMonthGrid>(screen, QStringLiteral("marketing-calendar-grid"));
        // The chips narrow the list alone: with ENDED chosen and no rows left, the grid still has
        // its four entries.
        QCOMPARE(grid->entries().size(), 4);
    }

    void searchBoxByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ownField");
        QTest::addColumn<int>("gutter");
        // The rows stand on both sides of the step at 600: below it the page has its own search
        // field, from there on it uses the header's. The gutter grows from 16 to 24 at 600 and is
        // 32 at 900.
        QTest::newRow("599") << 599 << true << 16;
        QTest::newRow("600") << 600 << false << 24;
        QTest::newRow("900") << 900 << false << 32;
    }
    void searchBoxByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, ownField);
        QFETCH(int, gutter);
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(width);
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("marketing-events-content")));
        // The gutter is read from a property on the content widget and waited for, as the layout
        // for the width may come after the first show.
        QTRY_COMPARE(screen->findChild<QWidget *>(QStringLiteral("marketing-events-content"))->property("gutter").toInt(),
                     gutter);
        auto *field = screen->findChild<SearchField *>(QStringLiteral("marketing-events-search"));
        QCOMPARE(field != nullptr, ownField);
        if (ownField) {
            // Typed without accents and in lower case.
            QTest::keyClicks(field->field()->lineEdit(), QStringLiteral("gio vang"));
            QTRY_COMPARE(rowIds(screen), QStringList{"run"});
        } else {
            // Spaces at the ends are trimmed and capitals and accents folded, so this finds "Tết
            // sum vầy".
            f->container->notifier(eventsTestSearch).set(QStringLiteral("  TET "));
            QTRY_COMPARE(rowIds(screen), QStringList{"up"});
        }
    }

    void quickSecondDeleteSendsOne()
    {
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(1000);
        const int loads = listLoads();
        // failNext sends a prepared reply, here a good one that comes 300 ms late. The delay keeps
        // the first delete on its way while the second click arrives.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("ok"), true}}).withDelay(300),
                           QStringLiteral("/stores/{id}/events/{e}"));
        QWidget *remove = find(screen, QStringLiteral("marketing-event-delete-up"));
        click(remove);
        // The page has to be busy as soon as the click returns, with no wait in between: this is
        // what makes it ignore the second click.
        QVERIFY(screen->isBusy());
        click(remove);
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/stores/{id}/events/{e}")).size(), 1);
        // A finished delete is followed by a new load of the list, which is the only sign of
        // success the user gets.
        QTRY_VERIFY(listLoads() > loads);
        QVERIFY(openDialogRoutes().isEmpty());  // no success message
    }

    void failedDuplicateShowsItsDialogThenReloads()
    {
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(1000);
        const int loads = listLoads();
        // One failure is enough, unlike for the list: the dialog comes without the clock being
        // moved, so this request is not tried again after a pause.
        f->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/stores/{id}/events/{e}/duplicate"));
        click(find(screen, QStringLiteral("marketing-event-duplicate-run")));
        QTRY_COMPARE(openDialogRoutes().size(), 1);
        // A full exchange with the server gives a reload that was already sent time to be
        // recorded. Without it the unchanged count below would prove nothing.
        QVERIFY(roundTrip(*f));
        QCOMPARE(listLoads(), loads);
        // The action lasts until its error dialog is dismissed. Until then other row actions stay
        // blocked, and the reload follows afterwards.
        QVERIFY(screen->isBusy());
        openDialogRoutes().first()->dismiss();
        QTRY_VERIFY(!screen->isBusy());
        QTRY_VERIFY(listLoads() > loads);
    }

    void statusToggleSendsTheNewStatus_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sent");
        // A switch has two positions but an event has more states: switching on leads to ACTIVE
        // from a draft as well as from disabled, and switching off leads to DISABLED, never back
        // to a draft.
        QTest::newRow("draft switched on") << "draft" << "ACTIVE";
        QTest::newRow("disabled switched on") << "off" << "ACTIVE";
        QTest::newRow("running switched off") << "run" << "DISABLED";
    }
    void statusToggleSendsTheNewStatus()
    {
        QFETCH(QString, id);
        QFETCH(QString, sent);
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(700);
        click(find(screen, QStringLiteral("marketing-event-switch-") + id));
        QTRY_COMPARE(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{s}/events/{e}/status")).size(), 1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/stores/{s}/events/{e}/status"))
                     .first()
                     .jsonObject()
                     .value(QStringLiteral("status"))
                     .toString(),
                 sent);
        QTRY_VERIFY(!screen->isBusy());
    }

    void savedPromotionIsConfirmedAndListedFromTheAnswer_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sentence");  // the success dialog's title
        // "ev-n001" is the id the sample store gives to the first event created in it. The store
        // is new for each row, so the id can be known beforehand.
        QTest::newRow("create, Vietnamese") << "vi" << "marketing-create" << "ev-n001" << "Thành công";
        QTest::newRow("create, English") << "en" << "marketing-create" << "ev-n001" << "Success";
        QTest::newRow("edit, Vietnamese") << "vi" << "marketing-event-edit-run" << "run" << "Thành công";
        QTest::newRow("edit, English") << "en" << "marketing-event-edit-run" << "run" << "Success";
    }
    void savedPromotionIsConfirmedAndListedFromTheAnswer()
    {
        QFETCH(QString, language);
        QFETCH(QString, button);
        QFETCH(QString, id);
        QFETCH(QString, sentence);
        useLanguage(language);
        setEvents(fourEvents());
        serveListsUnlessHeld();
        MarketingEventsScreen *screen = showScreen(1000);
        const QString name = QStringLiteral("Ca phe muoi cuoi tuan");
        MarketingEventDialog *editor = editorWithName(screen, button, name);
        QVERIFY(editor);
        const int loads = listLoads();
        // Set after the page has its list and before the save. If the reloads were answered, they
        // would bring the new name too, and the check could not tell where the row came from.
        holdLists = true;
        click(editor->submitButton());
        QTRY_VERIFY(openDialogShows(sentence));
        // The reloads were asked for and are held: the row comes from the
        // answer.
        QTRY_COMPARE(shownName(screen, id), name);
        QVERIFY(listLoads() > loads);
        // A created event adds a fifth row, while an edited one takes the place of its old version
        // and leaves four.
        QCOMPARE(rowIds(screen).size(), button == u"marketing-create" ? 5 : 4);
        // The confirmation closes itself, then the editor closes.
        QVERIFY(QTest::qWaitFor([this] {
            // The confirmation's timer runs on the app clock, so it is moved 400 ms at each poll
            // until both the confirmation and the editor below it are gone.
            f->clock.advance(std::chrono::milliseconds(400));
            return openDialogRoutes().isEmpty();
        }));
        // The lists are still held, so closing the dialogs must not drop the answer.
        QCOMPARE(shownName(screen, id), name);
    }

    // The answer is shown only until a list asked for after it comes back:
    // what the server holds then (here renamed again elsewhere) wins.
    void nextListReplacesTheAnswer()
    {
        setEvents(fourEvents());
        serveListsUnlessHeld();
        MarketingEventsScreen *screen = showScreen(1000);
        MarketingEventDialog *editor = editorWithName(screen, QStringLiteral("marketing-event-edit-run"), QStringLiteral("Ten moi"));
        QVERIFY(editor);
        holdLists = true;
        click(editor->submitButton());
        QTRY_COMPARE(shownName(screen, QStringLiteral("run")), QStringLiteral("Ten moi"));
        holdLists = false;
        // Changes the first event, "run", directly in the store, as if another device had done it.
        // The reloads held before never get an answer, so a new one has to be asked for with
        // invalidate.
        standin::sampleMarketingOf(*store)->events.first().insert(QStringLiteral("name"), QStringLiteral("Đổi ở máy khác"));
        f->container->invalidate(marketingEventsProvider);
        QTRY_COMPARE(shownName(screen, QStringLiteral("run")), QStringLiteral("Đổi ở máy khác"));
    }

    void failedSaveIsNotConfirmed()
    {
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(1000);
        // The path fits a single event and not the list, so it is the save that meets this
        // failure.
        f->server.failNext(1, Reply::error(500, QStringLiteral("INTERNAL")), QStringLiteral("/stores/{s}/events/{e}"));
        MarketingEventDialog *editor = editorWithName(screen, QStringLiteral("marketing-event-edit-run"), QStringLiteral("Ten moi"));
        QVERIFY(editor);
        click(editor->submitButton());
        QTRY_VERIFY(openDialogShows(QStringLiteral("Thất bại")));
        QVERIFY(!openDialogShows(QStringLiteral("Thành công")));
        // The editor stays open after a failure, so the typed name is not lost, and the row behind
        // it keeps the old one.
        QVERIFY(inOpenDialogs(QStringLiteral("marketing-event-dialog")));
        QCOMPARE(shownName(screen, QStringLiteral("run")), QStringLiteral("Giờ Vàng Cà Phê"));
    }

    // Escape while the save is on its way closes the editor; the answer is
    // still confirmed, over the page's window, and listed.
    void saveOutlivesItsEditor()
    {
        setEvents(fourEvents());
        serveListsUnlessHeld();
        MarketingEventsScreen *screen = showScreen(1000);
        QJsonObject answered = fourEvents().first();
        answered.insert(QStringLiteral("name"), QStringLiteral("Ten moi"));
        // The reply is written by hand and comes 300 ms late, which leaves time to close the
        // editor first. It carries the whole event, because the row is filled from the answer.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("event"), answered}}).withDelay(300),
                           QStringLiteral("/stores/{s}/events/{e}"));
        MarketingEventDialog *editor = editorWithName(screen, QStringLiteral("marketing-event-edit-run"), QStringLiteral("Ten moi"));
        QVERIFY(editor);
        holdLists = true;
        click(editor->submitButton());
        // Makes sure that Escape falls while the save is on its way; otherwise the test would just
        // be closing an idle editor.
        QVERIFY(editor->isSaving());
        // The key goes to the dialog route around the editor, which is the part that closes on
        // Escape.
        QTest::keyClick(DialogRoute::enclosing(editor), Qt::Key_Escape);
        QTRY_VERIFY(!inOpenDialogs(QStringLiteral("marketing-event-dialog")));
        QTRY_VERIFY(openDialogShows(QStringLiteral("Thành công")));
        // The parent must be the page's window. A confirmation that belonged to the closed editor
        // would go away with it.
        QCOMPARE(openDialogRoutes().first()->parentWidget(), screen->window());
        QTRY_COMPARE(shownName(screen, QStringLiteral("run")), QStringLiteral("Ten moi"));
    }

    void tableFormByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("form");
        QTest::newRow("cards") << 500 << "marketing-events-cards";
        // The form follows the room left for the list, not the width of the page. At 700 the
        // calendar lies below and the list has the full width, enough for the medium table. At
        // 1000 the calendar stands beside it, so the list is narrower and falls back to cards.
        QTest::newRow("medium below the calendar") << 700 << "marketing-events-medium-table";
        QTest::newRow("cards beside the calendar") << 1000 << "marketing-events-cards";
        QTest::newRow("medium beside the calendar") << 1300 << "marketing-events-medium-table";
        QTest::newRow("wide beside the calendar") << 1600 << "marketing-events-wide-table";
    }
    void tableFormByWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, form);
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(width);
        QVERIFY(find(screen, form));
    }

    void usageInfoOpensItsDialog()
    {
        QJsonObject limited = fourEvents().first();
        // The limit is sent as text, which is read like a number and gives "7/50".
        limited.insert(QStringLiteral("rules"), QJsonObject{{QStringLiteral("usage_limit"), QStringLiteral("50")}});
        limited.insert(QStringLiteral("usage_count"), 7);
        setEvents({limited});
        MarketingEventsScreen *screen = showScreen(500);
        QCOMPARE(find<QLabel>(screen, QStringLiteral("marketing-event-uses-run"))->text(), QStringLiteral("7/50 lượt"));
        click(find(screen, QStringLiteral("marketing-event-usage-info-run")));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("marketing-usage-info-dialog")));
        click(inOpenDialogs(QStringLiteral("marketing-usage-info-close")));
        QTRY_VERIFY(openDialogRoutes().isEmpty());
    }

    void calendarTapOpensTheEditorAndPagingMovesTheLegend()
    {
        setEvents(fourEvents());
        MarketingEventsScreen *screen = showScreen(1000);
        auto *legend = find(screen, QStringLiteral("marketing-calendar-legend-entries"));
        // The legend covers the month on show: "run" lies in December, "up" starts on 20 January
        // and comes in after paging.
        QVERIFY(legend->findChild<QWidget *>(QStringLiteral("marketing-legend-run")));
        QVERIFY(!legend->findChild<QWidget *>(QStringLiteral("marketing-legend-up")));
        auto *view = find<MarketingCalendarView>(screen, QStringLiteral("marketing-calendar"));
        QCOMPARE(view->monthTitle()->text(), QStringLiteral("Tháng 12/2026"));
        QCOMPARE(view->weekdayLabels().first()->text(), QStringLiteral("T2"));
        QCOMPARE(view->weekdayLabels().last()->text(), QStringLiteral("CN"));

        auto *grid = view->grid();
        auto *table = grid->findChild<QTableView *>();
        const QRect cell = grid->cellRect(QDate(2026, 12, 15));
        // An empty rectangle would send the click to the corner of the grid, so the cell is
        // checked before it is used.
        QVERIFY(!cell.isEmpty());
        // The cell is given in the grid's coordinates, but a table takes its mouse events on the
        // viewport, so the point is converted. The 15th lies inside the 14th to the 21st of "run".
        click(table->viewport(), table->viewport()->mapFrom(grid, cell.center()));
        QTRY_VERIFY(inOpenDialogs(QStringLiteral("marketing-event-dialog")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("promotion-name"))->text(), QStringLiteral("Giờ Vàng Cà Phê"));
        // Clears the editor away, so that the check for no dialog further down starts from none.
        deleteDialogRoutes();

        // A day without events opens nothing.
        const QRect empty = grid->cellRect(QDate(2026, 12, 25));
        click(table->viewport(), table->viewport()->mapFrom(grid, empty.center()));
        QCoreApplication::processEvents();
        QVERIFY(openDialogRoutes().isEmpty());

        click(find(screen, QStringLiteral("marketing-calendar-next")));
        // Going on from December gives month 1, and the title shows that the year moves along to
        // 2027.
        QTRY_COMPARE(screen->focusedMonth().month(), 1);
        QCOMPARE(view->monthTitle()->text(), QStringLiteral("Tháng 1/2027"));
        QTRY_VERIFY(find(screen, QStringLiteral("marketing-legend-up")));
        QTRY_VERIFY(!screen->findChild<QWidget *>(QStringLiteral("marketing-legend-run")));
    }

    void thumbnailsShowTheirPictureAgainWhenBuiltAgain()
    {
        QJsonObject pictured = fourEvents().first();
        pictured.insert(QStringLiteral("banner_image_url"), QStringLiteral("/sample-images/events/ev-01.png"));
        setEvents({pictured});
        MarketingEventsScreen *screen = showScreen(700);
        // Looks the thumbnail up at each call, as the widget is replaced during the test.
        auto thumbnail = [screen] {
            return screen->findChild<EventPicture *>(QStringLiteral("marketing-event-thumb-run"));
        };
        QTRY_VERIFY(thumbnail() && thumbnail()->hasPicture());
        // A QPointer turns null when its object is deleted, which shows that the old row is really
        // gone. Without this wait the next check could be met by the old picture before the rows
        // are built again.
        const QPointer<EventPicture> first = thumbnail();
        // A new width builds the rows again.
        window->resize(820, 900);
        QTRY_VERIFY(!first);
        // The second face is answered from the loader's cache.
        QTRY_VERIFY(thumbnail() && thumbnail()->hasPicture());
        QVERIFY(!thumbnail()->failed());
    }

    void previewArrowsWrapAndTheIndexClamps()
    {
        // The index is shared between the test and the previews, so the place in the rotation
        // outlasts the widget that shows it.
        auto index = std::make_shared<int>(0);
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        auto *preview = new BannerRotationPreview(AppLocalizationsVi(), {bannerEvent("a"), bannerEvent("b"), bannerEvent("c")},
                                                  true, 0, index);
        box->addWidget(preview);
        QVERIFY(showWindow(*window, QSize(700, 300)));
        // Finds the label anew at each call, so it reads the right one even if an arrow has
        // rebuilt the preview.
        auto counter = [&] { return preview->findChild<QLabel *>(QStringLiteral("banner-preview-dem"))->text(); };
        QCOMPARE(counter(), QStringLiteral("1/3"));
        QVERIFY(preview->findChild<QWidget *>(QStringLiteral("banner-preview-a")));
        // From 1/3 back wraps to 3/3, and forward from there wraps to 1/3 again. The banner shown
        // has to change with the counter.
        click(preview->findChild<QWidget *>(QStringLiteral("banner-preview-truoc")));
        QCOMPARE(counter(), QStringLiteral("3/3"));
        QVERIFY(preview->findChild<QWidget *>(QStringLiteral("banner-preview-c")));
        click(preview->findChild<QWidget *>(QStringLiteral("banner-preview-sau")));
        QCOMPARE(counter(), QStringLiteral("1/3"));
        *index = 2;
        // The stored index is 2, but with one banner the highest place is 0, so that is shown. The
        // shared value is not corrected: should more banners return, the old place is still there.
        auto *shrunk = new BannerRotationPreview(AppLocalizationsVi(), {bannerEvent("a")}, true, 0, index);
        box->addWidget(shrunk);
        QCOMPARE(shrunk->shownIndex(), 0);
        QVERIFY(shrunk->findChild<QWidget *>(QStringLiteral("banner-preview-a")));
        QVERIFY(!shrunk->findChild<QWidget *>(QStringLiteral("banner-preview-truoc")));
        QCOMPARE(*index, 2);  // kept until an arrow stores a new one
    }

    void previewSentences_data()
    {
        QTest::addColumn<int>("banners");
        QTest::addColumn<int>("outside");
        QTest::addColumn<QString>("placeholder");  // "" when a banner shows
        QTest::addColumn<QString>("warning");      // English; "" for none
        // With no banner to show, the placeholder alone tells whether nothing runs or events are
        // just outside their hours, and the warning line stays away. Once a banner is shown, the
        // events outside hours go into that line.
        QTest::newRow("nothing running") << 0 << 0 << "banner-preview-trong" << "";
        QTest::newRow("two outside hours") << 0 << 2 << "banner-preview-ngoai-gio" << "";
        QTest::newRow("one shown, one outside") << 1 << 1 << ""
                                                << "1 programme is outside display hours right now, so customers do not see those banners.";
        QTest::newRow("one shown, three outside") << 1 << 3 << ""
                                                  << "3 programmes are outside display hours right now, so customers do not see those banners.";
    }
    void previewSentences()
    {
        QFETCH(int, banners);
        QFETCH(int, outside);
        QFETCH(QString, placeholder);
        QFETCH(QString, warning);
        QList<MarketingEvent> live;
        for (int i = 0; i < banners; ++i)
            live.append(bannerEvent(QString::number(i)));
        // The card has no parent here, so the pointer owns it and deletes it at the end of the
        // row.
        std::unique_ptr<QWidget> card(bannerPreviewCard(AppLocalizationsEn(), live, outside, 700, nullptr));
        if (!placeholder.isEmpty())
            QVERIFY(card->findChild<QWidget *>(placeholder));
        auto *line = card->findChild<QLabel *>(QStringLiteral("banner-preview-ngoai-gio-dem"));
        // A missing line counts as an empty text, so rows that expect no warning also accept that
        // the label was never made.
        QCOMPARE(line ? line->text() : QString(), warning);
        // None of the rows has more than one banner, so there is nothing to page through and no
        // arrow.
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("banner-preview-truoc")));
        QCOMPARE(outsideHoursWarning(AppLocalizationsVi(), 2),
                 QStringLiteral("Ngoài khung giờ lúc này: 2 chương trình — khách chưa thấy banner của chúng."));
    }
};

QUOVEN_TEST(MarketingEventsScreenTest)
#include "MarketingEventsScreenTest.moc"
