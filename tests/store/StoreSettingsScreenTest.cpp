#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "store/StoreProfileProvider.h"
#include "store/ui/PaymentGatewayCard.h"
#include "store/ui/StoreSettingsPage.h"
#include "support/SampleOwner.h"
#include "core/upload/TestImages.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/RoomCheck.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/fakes/FakeLocationService.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/FieldFrame.h"
#include "ui/Buttons.h"
#include "ui/ErrorInfoBar.h"
#include "ui/LabeledSwitch.h"
#include "ui/PasswordField.h"
#include "ui/StoreImageField.h"
#include "ui/Brand.h"
#include "ui/StoreMonogram.h"
#include "ui/StoreImageField.h"
#include "support/fakes/FakeFileSelector.h"
#include "store/ui/SettingsMenuRow.h"
#include "core/platform/LocationService.h"

#include <QApplication>
#include <QImage>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The settings page over the stand-in's sample store, driven by typing,
// clicks and window sizes.
class StoreSettingsScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside the fixture, so it must be created after the fixture and
    // destroyed before it.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // The window owns the page, and some tests delete the page early. The guarded pointer turns
    // null then, which lets screen() answer null instead of following a dead pointer.
    QPointer<StoreSettingsPage> page;
    QStringList opened;  // what the hooks were asked to open
    // Read when hooks() runs, so a test that wants the real card sets it before open().
    bool realGatewayCard = false;

    QString settingsPath() const { return QStringLiteral("/stores/%1/settings").arg(SampleStore::storeId()); }

    // Gives the page recorders and stub cards in place of the real dialogs and cards. Each call of
    // an open hook adds one string to the opened list, such as "wifi:Khach|secret", so a test can
    // compare the target and its arguments in one step. Factories not assigned here stay unset,
    // which layoutFollowsTheWidth relies on.
    StoreSettingsHooks hooks()
    {
        StoreSettingsHooks h;
        h.openWifiQr = [this](QWidget *, const QString &ssid, const QString &password) {
            opened << QStringLiteral("wifi:") + ssid + u'|' + password;
        };
        h.openPositionPermissions = [this](QWidget *, const QString &id, const QString &name) {
            opened << QStringLiteral("position:") + id + u'|' + name;
        };
        h.openPersonalProfile = [this](QWidget *) { opened << QStringLiteral("profile"); };
        h.paymentGatewayCard = [](ProviderContainer &, QWidget *parent) -> QWidget * {
            auto *card = new QLabel(QStringLiteral("gateway"), parent);
            card->setObjectName(QStringLiteral("paymentGatewayCard"));
            return card;
        };
        // Replaces the stub assigned just above; the order matters, as the later assignment wins.
        if (realGatewayCard)
            h.paymentGatewayCard = paymentGatewayCardFactory({});
        h.deleteStoreCard = [](ProviderContainer &, QWidget *parent) -> QWidget * {
            auto *card = new QLabel(QStringLiteral("delete"), parent);
            card->setObjectName(QStringLiteral("deleteStoreCard"));
            return card;
        };
        return h;
    }
    // Shows the page at the given width and returns once the form exists. The screen is created
    // after the profile has loaded, so field(), type() and named() can be used only from then on.
    // The height of 1600 leaves room for much of the form, and the width picks the layout.
    void open(int width = 1000)
    {
        signInSampleOwner(*f, *store);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new StoreSettingsPage(*f->container, hooks(), window.get());
        layout->addWidget(page);
        QVERIFY(showWindow(*window, QSize(width, 1600)));
        QVERIFY(QTest::qWaitFor([this] { return screen() != nullptr; }));
    }
    StoreSettingsScreen *screen() const { return page ? page->screen() : nullptr; }
    AppTextField *field(const char *name) const { return screen()->findChild<AppTextField *>(QLatin1String(name)); }
    // Types into the named field through its line edit. By default the old text is removed first;
    // with clear false the new text is added at the end. An empty text with clear true just
    // empties the field, as no key follows the Backspace.
    void type(const char *name, const QString &text, bool clear = true)
    {
        QLineEdit *edit = field(name)->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        if (clear) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            edit->end(false);
        }
        // Key events carry ASCII only; other text arrives as an input
        // method would put it.
        bool ascii = true;
        // One character from 0x80 upwards sends the whole text down the insert path. "Quan" goes
        // in as key clicks, while "Quán", with its á at U+00E1, is inserted in one piece.
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    // Lets the client's automatic GET retries run on the virtual clock.
    bool waitWithRetries(const std::function<bool()> &done)
    {
        // Each poll moves the virtual clock on by one second, so the waits between retries pass
        // quickly instead of in real time. The condition is checked after the step.
        return QTest::qWaitFor([&] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return done();
        });
    }
    template<class T = QWidget>
    T *named(const char *name) const
    {
        // Searches below the screen by exact object name and gives null when there is none or its
        // type differs. Tests use that null to prove that a card wasn't built at all, as opposed
        // to being built but hidden.
        return screen()->findChild<T *>(QLatin1String(name));
    }
    bool saveEnabled() const { return screen()->saveButton()->isPressEnabled(); }
    QList<RecordedRequest> patches() const { return f->server.requestsTo(QStringLiteral("PATCH"), settingsPath()); }
    // Delivers the posted events before returning, so the layout mode and the cards' visibility
    // can be checked on the next line.
    void resize(int width)
    {
        window->resize(width, 1600);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // Looks through the whole window rather than the screen, and answers an empty text when no bar
    // is up, so "no bar" can be compared like any other message.
    QString infoBarText() const
    {
        auto *bar = window->findChild<ErrorInfoBar *>();
        return bar ? bar->message() : QString();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        opened.clear();
        realGatewayCard = false;
    }
    // Tears down from the outside in: dialogs, then the window, whose page works on the fixture's
    // container, then the store on the fixture's server, then the fixture. Destroying the fixture
    // earlier would leave widgets pointing at a container that is gone. The last call handles what
    // the teardown itself has queued.
    void cleanup()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void failedLoadOffersRetryThenTheForm()
    {
        signInSampleOwner(*f, *store);
        // Three failures use up the first GET and its automatic repeats, so the page ends in its
        // error state. The request started by the retry button is the fourth and gets the sample
        // store's own answer.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")), settingsPath());
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        page = new StoreSettingsPage(*f->container, hooks(), window.get());
        layout->addWidget(page);
        QVERIFY(showWindow(*window, QSize(1000, 900)));
        // Checked before any wait, while the first answer is still outstanding.
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("storeSettingsLoading")));
        QVERIFY(waitWithRetries([this] { return page->findChild<QWidget *>(QStringLiteral("storeSettingsError")); }));
        auto *retry = page->findChild<ContentButton *>();
        QVERIFY(retry);
        click(retry);
        QVERIFY(QTest::qWaitFor([this] { return screen() != nullptr; }));
        QCOMPARE(field("storeName")->text(), SampleStore::storeName());
    }

    void layoutFollowsTheWidth()
    {
        open(1000);
        QCOMPARE(screen()->layoutMode(), StoreSettingsLayout::wide);
        // At this width the cards stand side by side, so the fees, gateway and delivery cards are
        // visible together without choosing a tab.
        QVERIFY(named("paymentGatewayCard")->isVisible());
        QVERIFY(named("deliveryCard")->isVisible());
        QVERIFY(!screen()->findChild<QWidget *>(QStringLiteral("storePositionsList")));
        // The gateway sits in the first column, under the fees card.
        QCOMPARE(named("paymentGatewayCard")->parentWidget(), named("feesCard")->parentWidget());
        QVERIFY(named("paymentGatewayCard")->y() > named("feesCard")->y());
        // Unset factories leave nothing in their place.
        QVERIFY(!named("znsSettingsCard"));

        // The widths sit on both sides of each limit: 780 and up is wide, 600 to 779 is medium,
        // and 599 and below is narrow.
        resize(779);
        QCOMPARE(screen()->layoutMode(), StoreSettingsLayout::medium);
        QVERIFY(named("tab-store")->isVisible());
        QVERIFY(!named("tab-positions"));
        QVERIFY(named("wifiCard")->isVisible());
        // In the medium layout the card exists but is hidden behind its tab, so this checks
        // visibility and not a missing widget.
        QVERIFY(!named("feesCard")->isVisible());
        QVERIFY(named("deleteStoreCard")->isVisible());
        click(named("tab-payment"));
        QCOMPARE(screen()->tab(), StoreSettingsSection::payment);
        QVERIFY(named("feesCard")->isVisible());
        QVERIFY(named("paymentGatewayCard")->isVisible());
        // The save button belongs to the section in view. It is found inside the fees card here
        // and inside the attendance card in the narrow layout below.
        QVERIFY(named("feesCard")->isAncestorOf(screen()->saveButton()));

        resize(600);
        QCOMPARE(screen()->layoutMode(), StoreSettingsLayout::medium);
        resize(599);
        QCOMPARE(screen()->layoutMode(), StoreSettingsLayout::narrow);
        QVERIFY(named("storeSettingsMenu")->isVisible());
        QVERIFY(!named("feesCard")->isVisible());
        // The profile row calls a hook instead of opening a section, so the menu is still there
        // for the next click.
        click(named("menuRow-profile"));
        QCOMPARE(opened, QStringList{QStringLiteral("profile")});
        click(named("menuRow-attendance"));
        QVERIFY(named("attendanceCard")->isVisible());
        QVERIFY(named("attendanceCard")->isAncestorOf(screen()->saveButton()));
        click(named("sectionBack"));
        QVERIFY(!screen()->openSection());
        QVERIFY(named("storeSettingsMenu")->isVisible());

        // Growing from narrow straight to wide skips the medium layout, and the mode must still
        // follow the width alone.
        resize(780);
        QCOMPARE(screen()->layoutMode(), StoreSettingsLayout::wide);
    }

    // Every card the wide page shows is reachable at every width: the store
    // pages' strip (to the support chat) stays on top, and below 600 px the
    // Zalo messages with the wallet and Delete store have rows of their own
    // that open their section with the card in view.
    void everyCardIsReachableAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 560;
        QTest::newRow("medium") << 700;
        QTest::newRow("wide") << 1000;
    }
    void everyCardIsReachableAtEveryWidth()
    {
        QFETCH(int, width);
        signInSampleOwner(*f, *store);
        StoreSettingsHooks h = hooks();
        // Makes a card factory for a given name. The inner lambda keeps only the pointer, which
        // stays valid because the names passed in are string literals. The minimum height of 500
        // makes three such cards at least 1500 high, more than the 700 of the window, so a card
        // can really be out of view.
        const auto tall = [](const char *name) {
            return [name](ProviderContainer &, QWidget *parent) -> QWidget * {
                auto *card = new QLabel(QString::fromLatin1(name), parent);
                card->setObjectName(QString::fromLatin1(name));
                card->setMinimumHeight(500);
                return card;
            };
        };
        h.pageHeader = [](ProviderContainer &, QWidget *parent) -> QWidget * {
            auto *strip = new QLabel(QStringLiteral("strip"), parent);
            strip->setObjectName(QStringLiteral("settingsPageHeader"));
            return strip;
        };
        h.znsSettingsCard = tall("znsSettingsCard");
        h.znsWalletCard = tall("znsWalletCard");
        h.znsUsageCard = tall("znsUsageCard");
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new StoreSettingsPage(*f->container, h, window.get());
        layout->addWidget(page);
        QVERIFY(showWindow(*window, QSize(width, 700)));
        QVERIFY(QTest::qWaitFor([this] { return screen() != nullptr; }));
        QVERIFY(named("settingsPageHeader")->isVisible());
        // A widget scrolled out of sight still counts as visible to Qt, so the card's rectangle is
        // mapped into the viewport and must overlap it. A card that starts at y 900 in a viewport
        // 600 high would be refused although isVisible() is true.
        const auto inView = [this](const char *name) {
            QWidget *card = named(name);
            if (!card || !card->isVisible())
                return false;
            QWidget *viewport = screen()->scrollArea()->viewport();
            const QRect shown(card->mapTo(viewport, QPoint(0, 0)), card->size());
            return shown.intersects(viewport->rect());
        };
        // In the wide layout no tab or menu row needs a click, so the two checks are enough and
        // the test ends here.
        if (width >= 780) {
            QVERIFY(named("znsSettingsCard")->isVisible());
            QVERIFY(named("deleteStoreCard")->isVisible());
            return;
        }
        if (width >= 600) {
            click(named("tab-shipping"));
            QVERIFY(named("znsSettingsCard")->isVisible() && named("znsWalletCard")->isVisible());
            click(named("tab-store"));
            QVERIFY(named("deleteStoreCard")->isVisible());
            return;
        }
        // This row and the delete row below open a section that also holds other cards, so opening
        // the section isn't enough: the page has to bring the right card into view.
        click(named("menuRow-zns"));
        QCOMPARE(screen()->openSection(), std::optional(StoreSettingsSection::shipping));
        // Polled, since the scroll position can settle only after the opened section has been laid
        // out.
        QTRY_VERIFY(inView("znsSettingsCard"));
        QVERIFY(named("znsWalletCard")->isVisible());
        click(named("sectionBack"));
        click(named("menuRow-delete"));
        QCOMPARE(screen()->openSection(), std::optional(StoreSettingsSection::store));
        QTRY_VERIFY(inView("deleteStoreCard"));
    }

    void editsKeepTheirTextsAcrossLayoutsAndLanguages()
    {
        open(1000);
        type("storeName", QStringLiteral("Quán Mới"));
        resize(500);
        QCOMPARE(field("storeName")->text(), QStringLiteral("Quán Mới"));
        resize(1000);
        // The switch happens while the name is edited but not saved. The field must keep the typed
        // text rather than fall back to the loaded profile, and the form must still count as
        // changed.
        settle(setAppLocale(*f->container, AppLocale(u"en")));
        QCoreApplication::processEvents();
        QCOMPARE(field("storeName")->text(), QStringLiteral("Quán Mới"));
        QCOMPARE(screen()->saveButton()->text(), QStringLiteral("Save changes"));
        QVERIFY(saveEnabled());
    }

    // A language switch while keys are typed and a logo uploads: the cards
    // take the new language where they stand, the typed key stays, the same
    // logo field ends its upload into the form, and Save waits for it.
    void aLanguageSwitchKeepsTypedKeysAndARunningUpload()
    {
        // Has to come before open(), which builds the hooks from it.
        realGatewayCard = true;
        open(1000);
        auto *gateway = screen()->findChild<PaymentGatewayCard *>();
        QVERIFY(gateway);
        // The card fills itself after the page is up, so its key field may not exist yet; the null
        // check keeps the poll from following it too early.
        QVERIFY(QTest::qWaitFor([&] { return gateway->clientIdField() && gateway->clientIdField()->isVisible(); }));
        QLineEdit *key = gateway->clientIdField()->lineEdit();
        key->setFocus();
        QTest::keyClicks(key, QStringLiteral("client-123"));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(file));
        f->platform->fileSelector->openAnswer = file;
        const QString uploaded = f->server.baseUrl() + QStringLiteral("/uploaded/logo-9.png");
        const QString uploads = QStringLiteral("/stores/{s}/uploads/{k}");
        // failNext hands out whatever reply it is given for the next matching request. Here that
        // is a successful upload answer, with placeholders in the path for the store and the kind.
        f->server.failNext(1, Reply::json(QJsonObject{{QStringLiteral("image_url"), uploaded}}), uploads);
        // The upload's answer is held back across the language switch.
        f->server.holdAnswers(uploads);
        // A change of its own, so that only the running upload holds Save.
        type("storeName", QStringLiteral("Khác"));
        QVERIFY(saveEnabled());
        QPointer<StoreImageField> logo = named<StoreImageField>("storeLogo");
        click(logo->chooseButton());
        // One held answer means that the server has received the upload and the client is still
        // waiting, so the running state can't end before the release below.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(screen()->isLogoUploading());

        settle(setAppLocale(*f->container, AppLocale(u"en")));
        QCoreApplication::processEvents();
        QCOMPARE(screen()->saveButton()->text(), QStringLiteral("Save changes"));
        // The guarded pointer shows that the old field wasn't destroyed, and the next comparison
        // that it wasn't replaced. A new field would have lost the running upload.
        QVERIFY(logo);
        QCOMPARE(named<StoreImageField>("storeLogo"), logo.data());
        QCOMPARE(logo->titleLabel()->text(), QStringLiteral("Store logo"));
        QVERIFY(logo->isVisible());
        QVERIFY(screen()->isLogoUploading());
        // Save was enabled before the upload by the changed name, so the upload is what blocks it
        // now.
        QVERIFY(!saveEnabled());
        QCOMPARE(screen()->findChild<PaymentGatewayCard *>(), gateway);
        QCOMPARE(gateway->findChild<QLabel *>(QStringLiteral("pg-title"))->text(), QStringLiteral("Payment gateway"));
        QCOMPARE(gateway->clientIdField()->text(), QStringLiteral("client-123"));
        QVERIFY(gateway->clientIdField()->isVisible());

        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([&] { return !screen()->isLogoUploading(); }, 10000));
        // The answer reaches both the form's values and the field's own display; checking one of
        // them would miss a lost link between the two.
        QCOMPARE(screen()->values().logoUrl, uploaded);
        QCOMPARE(logo->currentUrl(), uploaded);
        QVERIFY(saveEnabled());
    }

    void saveSendsTheTrimmedFormAndReloads()
    {
        open();
        QVERIFY(!saveEnabled());
        // A blank added at the end makes the field differ from the loaded name, which enables
        // Save, although the trimmed text that is sent equals the old name.
        type("storeName", QStringLiteral(" "), false);
        QVERIFY(saveEnabled());
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        const QJsonObject body = patches().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("store_name")).toString(), SampleStore::storeName());
        // The switch wasn't touched, so its key is left out and the save can't overwrite a value
        // changed elsewhere.
        QVERIFY(!body.contains(QStringLiteral("accepting_orders")));
        QCOMPARE(body.value(QStringLiteral("shipping_flat_fee")), QJsonValue(15000));
        QVERIFY(QTest::qWaitFor([] { return openDialogCards().size() == 1; }));
        // The reloaded profile holds the trimmed name; the field keeps the
        // blank as typed, so the form still differs.
        QVERIFY(QTest::qWaitFor([this] {
            return f->server.requestsTo(QStringLiteral("GET"), settingsPath()).size() == 2 && !screen()->isSaving();
        }));
        // With the exact stored name typed again nothing differs from the reloaded profile, so
        // Save goes off.
        type("storeName", SampleStore::storeName());
        QVERIFY(QTest::qWaitFor([this] { return !saveEnabled(); }));
    }

    // A name pasted over the store's name with line breaks or tabs in it is
    // taken on one line, and saved so: the header's store chip then shows
    // it on one line too.
    void aPastedNameIsSavedOnOneLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("saved");
        // The rows show the rule: a break or tab inside becomes one blank, "\r\n" and "\n\n" also
        // give just one, and breaks at the ends vanish without leaving a blank.
        QTest::newRow("a line break") << QStringLiteral("Quan Moi\nChi nhanh 2") << QStringLiteral("Quan Moi Chi nhanh 2");
        QTest::newRow("a Windows line break") << QStringLiteral("Quan Moi\r\nChi nhanh 2")
                                              << QStringLiteral("Quan Moi Chi nhanh 2");
        QTest::newRow("a carriage return alone") << QStringLiteral("Quan Moi\rChi nhanh 2")
                                                 << QStringLiteral("Quan Moi Chi nhanh 2");
        QTest::newRow("a blank line between") << QStringLiteral("Quan Moi\n\nChi nhanh 2")
                                              << QStringLiteral("Quan Moi Chi nhanh 2");
        QTest::newRow("a line break at the end") << QStringLiteral("Quan Moi\n") << QStringLiteral("Quan Moi");
        QTest::newRow("line breaks at both ends") << QStringLiteral("\r\nQuan Moi\r\n") << QStringLiteral("Quan Moi");
        QTest::newRow("a tab") << QStringLiteral("Quan\tMoi") << QStringLiteral("Quan Moi");
        QTest::newRow("a Unicode line separator") << QStringLiteral("Quan Moi\u2028Chi nhanh 2")
                                                  << QStringLiteral("Quan Moi Chi nhanh 2");
    }
    void aPastedNameIsSavedOnOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, saved);
        open();
        QLineEdit *edit = field("storeName")->lineEdit();
        edit->setFocus();
        // Key sequences go to the line edit, so the test waits until it really has the focus
        // before selecting and pasting.
        QTRY_VERIFY(edit->hasFocus());
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        // The text is already on one line right after the paste, so what the user sees before
        // saving is what gets sent.
        QCOMPARE(edit->text(), saved);
        QCOMPARE(screen()->values().storeName, saved);
        QVERIFY(saveEnabled());
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        QCOMPARE(patches().first().jsonObject().value(QStringLiteral("store_name")).toString(), saved);
    }

    // The PATCH goes out with its keys in the form's order, not sorted; the
    // switch, when touched, comes last.
    void saveBodyBytesKeepTheFormsOrder_data()
    {
        QTest::addColumn<bool>("touchSwitch");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("switch untouched") << false << QByteArray("}");
        QTest::newRow("switch touched") << true << QByteArray(",\"accepting_orders\":true}");
    }
    void saveBodyBytesKeepTheFormsOrder()
    {
        QFETCH(bool, touchSwitch);
        QFETCH(QByteArray, tail);
        open();
        type("storeName", QStringLiteral("Quán Mới"));
        if (touchSwitch) {
            auto *toggle = named<LabeledSwitch>("acceptingOrders");
            // Two clicks bring the switch back to its first value, yet it counts as touched, so
            // the key is sent with true.
            click(toggle);
            click(toggle);
        }
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        // The expected text stops before the closing brace; the tail column adds either the brace
        // alone or the switch's key first. Whole numbers are written without a fraction, 2 and not
        // 2.0, while 7.5 keeps its own.
        const QByteArray form =
            "{\"store_name\":\"Quán Mới\",\"logo_url\":\"\",\"address\":\"12 Nguyễn Huệ, Quận 1, TP. Hồ Chí Minh\","
            "\"phone\":\"0901 234 567\",\"wifi_name\":\"QuanMau-Khach\",\"wifi_password\":\"caphe2026\","
            "\"pickup_mode\":\"TABLE\",\"service_fee_percent\":5,\"tax_percent\":8,\"attendance_radius_m\":150,"
            "\"store_lat\":10.776889,\"store_lng\":106.700806,\"shipping_enabled\":true,\"shipping_free_radius_km\":2,"
            "\"shipping_fee_mode\":\"BASE_PER_KM\",\"shipping_flat_fee\":15000,\"shipping_base_fee\":10000,"
            "\"shipping_per_km_fee\":4000,\"shipping_max_distance_km\":7.5,\"weather_surcharge_enabled\":false,"
            "\"weather_surcharge_fee\":5000";
        // Compared as raw bytes, because QJsonObject keeps its keys sorted and a parsed body would
        // hide a wrong order.
        QCOMPARE(patches().first().body, form + tail);
        QVERIFY(QTest::qWaitFor([this] { return !screen()->isSaving(); }));
    }

    // Shows that touching the switch is remembered apart from its value. After two clicks the
    // value is what it was, but Save is enabled and the key is sent, and both the touch and the
    // enabled button outlast a finished save.
    void touchedSwitchIsSentAndKeepsSaveEnabled()
    {
        open();
        auto *toggle = named<LabeledSwitch>("acceptingOrders");
        click(toggle);
        click(toggle);
        QVERIFY(toggle->value());
        QVERIFY(saveEnabled());
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        QCOMPARE(patches().first().jsonObject().value(QStringLiteral("accepting_orders")), QJsonValue(true));
        QVERIFY(QTest::qWaitFor([this] { return !screen()->isSaving(); }));
        QVERIFY(saveEnabled());
    }

    // A keystroke in a field does the field's own work: the form is not
    // laid out again for it. A form laid out per keystroke posts a layout
    // request to every widget up its chain for each one (six or more a
    // keystroke); what the save button's change and the page's own answers
    // still have running post one now and then, about one a keystroke on a
    // loaded machine.
    void keystrokeLaysNothingOut()
    {
        open();
        // Counts layout requests for all objects once installed on the application. Returning
        // false lets each event go on to its receiver, so counting doesn't change what is laid
        // out.
        struct LayoutRequests final : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::LayoutRequest ? 1 : 0;
                return false;
            }
        } requests;
        // The first keystrokes enable the save button, and what the page's
        // opening still has queued is laid out; then the keystrokes count.
        type("storeName", QStringLiteral("Qu"));
        // Laying out one widget can post a request to its parent, so a single pass might leave
        // some queued. Three passes drain them before the counting starts.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        qApp->installEventFilter(&requests);
        type("storeName", QStringLiteral("an"), false);
        QCoreApplication::processEvents();
        // Set back to zero after two more letters, so that work caused by the first edits under
        // the filter doesn't count.
        requests.count = 0;
        const QString more = QStringLiteral(" moi so mot");
        for (QChar ch : more) {
            type("storeName", QString(ch), false);
            QCoreApplication::processEvents();
        }
        qApp->removeEventFilter(&requests);
        // The added text has 11 characters, so the limit is 22 requests. About one per keystroke
        // stays near 11, while six per keystroke would reach 66.
        QVERIFY2(requests.count < 2 * more.size(), qPrintable(QString::number(requests.count)));
        QCOMPARE(screen()->values().storeName, QStringLiteral("Quan moi so mot"));
        QVERIFY(screen()->canSave());
    }

    void refusalsStopTheSave_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        // Each row breaks a different rule: a fee must be a number, the radius must be in whole
        // metres, and a coordinate needs a point, so "10,77" is refused.
        QTest::newRow("letters as fee") << "serviceFee" << "abc";
        QTest::newRow("fraction of a metre") << "attendanceRadius" << "12.5";
        QTest::newRow("comma coordinate") << "storeLatitude" << "10,77";
    }
    void refusalsStopTheSave()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        open();
        // The latitude field sits in the advanced area, which is closed at first. It is opened for
        // every row, and the other two fields aren't affected by it.
        screen()->setAdvancedOpen(true);
        // Keeps the bytes alive for the whole test, since constData() points into this array.
        const QByteArray name = fieldName.toLatin1();
        type(name.constData(), text);
        click(screen()->saveButton());
        QCoreApplication::processEvents();
        QVERIFY(field(name.constData())->shownError().has_value());
        QVERIFY(!screen()->isSaving());
        // Gives a PATCH sent in spite of the error the time to reach the server, so the empty list
        // below proves something.
        QVERIFY(roundTrip(*f));
        QVERIFY(patches().isEmpty());
        // The sentence goes once the field is edited.
        type(name.constData(), QStringLiteral("1"));
        QVERIFY(!field(name.constData())->shownError().has_value());
    }

    // The refusal under a fee field, whose box is 120 px wide beside its
    // label, shows whole at every width: it was cut in its third line.
    void aFeeFieldsRefusalShowsWhole_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("width");
        QTest::newRow("tax, wide") << "tax" << 1000;
        QTest::newRow("tax, narrow") << "tax" << 420;
        QTest::newRow("service fee, wide") << "serviceFee" << 1000;
    }
    void aFeeFieldsRefusalShowsWhole()
    {
        QFETCH(QString, fieldName);
        QFETCH(int, width);
        open(width);
        const QByteArray name = fieldName.toLatin1();
        type(name.constData(), QStringLiteral("abc"));
        click(screen()->saveButton());
        // The error is set first and its label appears after that, so the two are waited for one
        // after the other before the text is compared.
        QTRY_VERIFY(field(name.constData())->shownError().has_value());
        QLabel *message = field(name.constData())->frame()->messageLabel();
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Nhập một số, dùng dấu chấm cho phần thập phân, ví dụ 7.5."));
        QWidget *card = named("feesCard");
        QVERIFY(card);
        // Once the layouts have taken the new line in.
        QString fault;
        // An empty answer means that everything in the card has its room. The check is repeated
        // until it holds, and the last fault found is kept for the failure message.
        QVERIFY2(QTest::qWaitFor([&] { return (fault = roomFaultIn(card)).isEmpty(); }), qPrintable(fault));
    }

    void tooLongNameShowsTheFailureAndSendsNothing()
    {
        open();
        // One character over the limit of 255, so the length check is met right at its edge.
        type("storeName", QString(256, u'a'));
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Quá dài: tối đa 255 ký tự (đang có 256).")); }));
        // No retry is offered here, because sending the same text again would meet the same limit.
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("resultRetry")));
        QVERIFY(!screen()->isSaving());
        QVERIFY(patches().isEmpty());
    }

    // A value the server refuses is marked on its field in the screen's
    // language (the narrow page opens the field's section), never shown as
    // the server's field text in a failure dialog.
    void serverRefusalIsMarkedOnItsField_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("wide, vi") << 1000 << false << QStringLiteral("Nhập một số từ 0 trở lên, ví dụ 7.5.");
        QTest::newRow("narrow, en") << 560 << true << QStringLiteral("Enter a number of 0 or more, e.g. 7.5.");
    }
    void serverRefusalIsMarkedOnItsField()
    {
        QFETCH(int, width);
        QFETCH(bool, english);
        QFETCH(QString, sentence);
        if (english) {
            // The store goes before the fixture whose server it uses. The starting language is
            // passed to the new fixture as an override when it is built, so the page is in English
            // from its first frame.
            store.reset();
            f.reset();  // one fixture at a time: the old one's end resets the shared client settings
            f = std::make_unique<NetFixture>(QList<ProviderOverride>{overrideInitialLocale(AppLocale(u"en"))});
            f->clock.setNow(QDateTime::currentDateTimeUtc());
            store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
            store->installAll();
        }
        open(width);
        // Below 600 the page starts with its menu, and the fee field can be seen only after its
        // section is opened.
        if (width < 600)
            click(named("menuRow-payment"));
        QTRY_VERIFY(field("serviceFee") && field("serviceFee")->isVisible());
        // A negative number still reads as a number, so the page lets it through and the server is
        // the one to refuse it. Text such as "abc" would be stopped earlier, with nothing sent.
        type("serviceFee", QStringLiteral("-5"));
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return !patches().isEmpty() && !screen()->isSaving(); }));
        QTRY_COMPARE(field("serviceFee")->shownError().value_or(QString()), sentence);
        // Waits for the outstanding requests first, so a failure dialog that came late would still
        // be seen by the next check.
        QVERIFY(settleRequests(*f));
        QVERIFY(openDialogCards().isEmpty());
        QVERIFY(field("serviceFee")->isVisible());
    }

    void networkFailureOffersRetry()
    {
        open();
        type("serviceFee", QStringLiteral("6"));
        // The connection itself fails, so there is no answer from the server to mark on a field,
        // and the page shows a dialog instead.
        f->server.failNext(1, Reply::failure(standin::Fault::refuse), settingsPath());
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([] { return openDialogCards().size() == 1; }));
        QVERIFY(!openDialogShows(QStringLiteral("service_fee_percent must be a number")));
        // The dialog may hold several buttons, so the right one is picked by its label, which is
        // in the page's Vietnamese.
        ContentButton *retry = nullptr;
        for (ContentButton *b : openDialogCards().first()->findChildren<ContentButton *>())
            if (b->text() == QStringLiteral("Thử lại"))
                retry = b;
        QVERIFY(retry);
        click(retry);
        // The failed attempt is recorded too, so the first save and the retry make two.
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 2; }));
    }

    // While it saves the button keeps its size (and so its whole text).
    void saveKeepsItsWidthWhileSaving()
    {
        open();
        type("storeName", QStringLiteral("Khác"));
        const QSize before = screen()->saveButton()->size();
        f->server.failNext(1, Reply::json(QJsonObject{}), settingsPath());
        // The save's answer is held back while the button is measured.
        f->server.holdAnswers(settingsPath());
        click(screen()->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(screen()->isSaving());
        QCoreApplication::processEvents();
        // The size alone could stay the same until the next layout; the width hint on the next
        // line shows that no later layout would shrink the button either.
        QCOMPARE(screen()->saveButton()->size(), before);
        QCOMPARE(screen()->saveButton()->sizeHint().width(), before.width());
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([this] { return !screen()->isSaving(); }));
    }

    void noDialogAfterLeaving()
    {
        open();
        type("storeName", QStringLiteral("Khác"));
        f->server.failNext(1, Reply::json(QJsonObject{}), settingsPath());
        // The save's answer is held back until the page is gone.
        f->server.holdAnswers(settingsPath());
        click(screen()->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(screen()->isSaving());
        // Deleting a child removes it from the window's layout and its children, so cleanup can
        // still destroy the window. From here on the page pointer is null and screen() can't be
        // used through it.
        delete page;
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        // The late answer comes back to no page.
        f->server.releaseHeldAnswers();
        // The late answer has to be fully handled before the dialog check, or a dialog opened by
        // it would be missed.
        QVERIFY(settleRequests(*f));
        QVERIFY(openDialogCards().isEmpty());
    }

    // Leaving while the logo uploads: the upload still ends, and its answer
    // finds no screen to write into.
    void leavingWhileTheLogoUploads()
    {
        open();
        QTemporaryDir dir;
        const QString path = savedTestPicture(dir, QStringLiteral("logo.png"));
        QVERIFY(!path.isEmpty());
        const QString uploads = QStringLiteral("/stores/%1/uploads/logo").arg(SampleStore::storeId());
        f->server.failNext(1,
                           Reply::json(QJsonObject{{QStringLiteral("image_url"), QStringLiteral("https://cdn.example/l.png")}}),
                           uploads);
        // The upload's answer is held back until the page is gone.
        f->server.holdAnswers(uploads);
        // The fake selector answers with this path, so the click below starts the upload without a
        // file dialog.
        f->platform->fileSelector->openAnswer = path;
        auto *logo = named<StoreImageField>("storeLogo");
        click(logo->chooseButton());
        // Deleting the page makes sense only while the upload is running, so the test waits until
        // the server holds its answer.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(logo->isBusy());
        delete page;
        QVERIFY(QTest::qWaitFor([&] { return f->server.requestsTo(QStringLiteral("POST"), uploads).size() == 1; }));
        // The late answer comes back to no page.
        f->server.releaseHeldAnswers();
        // Nothing is compared after this: the test is that the answer and the queued events are
        // handled without touching the deleted page.
        QVERIFY(settleRequests(*f));
        QCoreApplication::processEvents();
    }

    void deliveryFieldsBySwitchAndMode()
    {
        open();
        // The sample store delivers with a base fee and a price per km.
        QVERIFY(field("baseFee")->isVisible());
        // A field that doesn't belong to the current fee mode is hidden, not removed, so field()
        // still finds it.
        QVERIFY(!field("flatFee")->isVisible());
        QVERIFY(!named("advancedArea")->isVisible());
        click(named("advancedButton"));
        QVERIFY(field("perKmFee")->isVisible());
        // The first entry is the flat fee, as the FLAT in the body below confirms. It swaps which
        // fee fields are shown.
        named<AppComboBox>("feeMode")->comboBox()->setCurrentIndex(0);
        QVERIFY(field("flatFee")->isVisible());
        QVERIFY(!field("perKmFee")->isVisible());
        click(named("shippingEnabled"));
        // With delivery off its fields disappear, but the advanced button and the coordinates
        // stay.
        QVERIFY(!named("deliveryOn")->isVisible());
        QVERIFY(named("advancedButton")->isVisible());
        QVERIFY(field("storeLatitude")->isVisible());
        // This isn't a number, but the field is hidden while delivery is off, so it doesn't stop
        // the save as it would in refusalsStopTheSave.
        type("flatFee", QStringLiteral("15000x"));
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        const QJsonObject body = patches().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("shipping_fee_mode")).toString(), QStringLiteral("FLAT"));
        // The price per km is still sent with its old value although its field is hidden, so
        // switching the mode doesn't lose it.
        QCOMPARE(body.value(QStringLiteral("shipping_per_km_fee")), QJsonValue(4000));
        QCOMPARE(body.value(QStringLiteral("shipping_enabled")), QJsonValue(false));
    }

    void currentLocation_data()
    {
        QTest::addColumn<int>("failure");  // -1: none
        QTest::addColumn<QString>("bar");
        QTest::newRow("found") << -1 << QString();
        // QTest turns these plain literals into QString from UTF-8, which fits the column's type.
        QTest::newRow("service off") << int(StoreLocationError::serviceOff)
                                     << "Hãy bật dịch vụ vị trí (GPS) để dùng tính năng này.";
        QTest::newRow("denied") << int(StoreLocationError::denied)
                                << "Bị từ chối quyền vị trí. Vui lòng nhập toạ độ thủ công.";
        QTest::newRow("no fix") << int(StoreLocationError::failed) << "Đã có lỗi xảy ra";
    }
    void currentLocation()
    {
        QFETCH(int, failure);
        QFETCH(QString, bar);
        FakeLocationService &location = *f->platform->location;
        // The position has seven decimals and the fields show six: 10.7626221 becomes 10.762622
        // and 106.6601724 becomes 106.660172.
        location.position = GeoPosition{10.7626221, 106.6601724, 10};
        if (failure == int(StoreLocationError::serviceOff))
            location.enabled = false;
        if (failure == int(StoreLocationError::denied)) {
            location.permission = LocationPermission::denied;
            // Both values are set so that the permission stays denied even after the page has
            // asked for it.
            location.permissionAfterRequest = LocationPermission::denied;
        }
        // Service and permission are fine in this row and just the position is missing, which
        // leads to the general error text.
        if (failure == int(StoreLocationError::failed))
            location.position.reset();
        open();
        screen()->setAdvancedOpen(true);
        const QString before = field("storeLatitude")->text();
        click(named("useCurrentLocation"));
        QVERIFY(QTest::qWaitFor([this] { return !screen()->isLocating(); }));
        if (failure < 0) {
            QCOMPARE(field("storeLatitude")->text(), QStringLiteral("10.762622"));
            QCOMPARE(field("storeLongitude")->text(), QStringLiteral("106.660172"));
            QCOMPARE(infoBarText(), QString());
            // Finding the position fills in the form and sends nothing; saving stays a step of its
            // own.
            QVERIFY(patches().isEmpty());
        } else {
            // A failed attempt must not clear or change a coordinate that was there before.
            QCOMPARE(field("storeLatitude")->text(), before);
            QCOMPARE(infoBarText(), bar);
        }
    }

    void wifiQrNeedsAName()
    {
        open();
        // A name of blanks alone counts as no name, so the hook isn't called.
        type("wifiName", QStringLiteral("   "));
        click(named("wifiQrButton"));
        QCOMPARE(infoBarText(), QStringLiteral("Vui lòng nhập tên WiFi trước"));
        QVERIFY(opened.isEmpty());
        // The bar goes by itself on the clock.
        f->clock.advance(errorInfoBarTime);
        QVERIFY(QTest::qWaitFor([this] { return infoBarText().isEmpty(); }));
        type("wifiName", QStringLiteral(" Khach "));
        type("wifiPassword", QStringLiteral(" mat khau "));
        click(named("wifiQrButton"));
        // The name is trimmed, but the password keeps its blanks at both ends, since they can be
        // part of a WiFi password.
        QCOMPARE(opened, QStringList{QStringLiteral("wifi:Khach| mat khau ")});
    }

    void coordinatesWarningFollowsTheLoadedProfile()
    {
        open();
        QVERIFY(!named("coordinatesWarning")->isVisible());
        screen()->setAdvancedOpen(true);
        // Typing an empty text just clears the field. The body then carries null for it, not 0,
        // which would be a real latitude.
        type("storeLatitude", QString());
        click(screen()->saveButton());
        QVERIFY(QTest::qWaitFor([this] { return patches().size() == 1; }));
        QCOMPARE(patches().first().jsonObject().value(QStringLiteral("store_lat")), QJsonValue(QJsonValue::Null));
        // The warning shows once the saved profile has been loaded again without its latitude.
        QVERIFY(QTest::qWaitFor([this] { return named("coordinatesWarning")->isVisible(); }));
        type("storeLatitude", QStringLiteral("10.5"));
        // A typed coordinate isn't stored yet, so the warning stays up: it follows the loaded
        // profile and not the field.
        QVERIFY(named("coordinatesWarning")->isVisible());
    }

    void monogramFollowsTheTypedName()
    {
        open();
        auto *monogram = screen()->findChild<StoreMonogramAvatar *>(QStringLiteral("logoMonogram"));
        QVERIFY(monogram);
        type("storeName", QStringLiteral("Bánh Mì Hoa"));
        // Nothing is saved before this check, so the avatar must take its letters from the text in
        // the field.
        QCOMPARE(monogram->monogram(), storeMonogram(u"Bánh Mì Hoa"));
    }

    void positionsListStates()
    {
        // Set before open(), and three times, so the automatic repeats fail as well and the list
        // ends in its error state.
        f->server.failNext(3, Reply::error(500, QStringLiteral("INTERNAL")),
                           QStringLiteral("/stores/%1/hr/positions").arg(SampleStore::storeId()));
        open(500);
        click(named("menuRow-positions"));
        QVERIFY(waitWithRetries([this] {
            auto *list = named("storePositionsList");
            // The list has such a button only in its error state, so finding one means that the
            // retries are used up. The next click uses it as the retry.
            return list && list->findChild<ContentButton *>();
        }));
        click(named("storePositionsList")->findChild<ContentButton *>());
        QVERIFY(QTest::qWaitFor([this] { return named("positionRow-pos-pha-che"); }));
        // The sample store has seven positions, and each gets one row.
        QCOMPARE(named("storePositionsList")->findChildren<SettingsMenuRow *>().size(), 7);
        click(named("positionRow-pos-pha-che"));
        QCOMPARE(opened, QStringList{QString::fromUtf8("position:pos-pha-che|Pha chế")});
        // Positions aren't part of the settings form, so the save button must not appear in their
        // section.
        QVERIFY(!named("storePositionsList")->isAncestorOf(screen()->saveButton()));
    }
};

QUOVEN_TEST(StoreSettingsScreenTest)
#include "StoreSettingsScreenTest.moc"
