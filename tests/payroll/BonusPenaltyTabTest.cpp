/*
 * Drives the bonus and penalty tab through clicks and typing against a fake server, then checks
 * both what the widgets show and the exact requests the tab sends. Most tests go through open,
 * which signs in, sets the language, builds the tab and waits until both lists, rules and tiers,
 * have put a row on screen. Forms and questions are looked up among the open dialogs, not under
 * the tab. Saving a form brings up a result dialog, which a test dismisses before it goes on to
 * what lies beneath. Failures, overrides and held answers must be set on the server before the
 * step that sends the request.
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/BonusRules.h"
#include "payroll/ui/BonusPenaltyTab.h"
#include "payroll/ui/RuleRows.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/StatusChip.h"

#include <QApplication>
#include <chrono>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The bonus and penalty tab over the stand-in: its blocks, rows, forms and
// the delete question, in both languages.
class BonusPenaltyTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the fixture's server, as the tab is on its container, so both have to go before f.
    // Members are destroyed in reverse order, which keeps this right even without cleanup.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<BonusPenaltyTab> tab;

    // Gives the full path with the real store id, the form in which failures, held answers and
    // recorded requests are matched. Overriding an answer with on takes the pattern with {id}
    // instead.
    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    // The language is set after sign-in and before the tab is built, so the first texts are
    // already in it. A QVERIFY that fails in here returns from open, not from the test that called
    // it.
    void open(bool english = false, QSize size = QSize(800, 1200))
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        tab = std::make_unique<BonusPenaltyTab>(*f->container);
        QVERIFY(showWindow(*tab, size));
        // The two rows come from two separate requests, which may be answered in either order, so
        // both are awaited.
        QVERIFY(QTest::qWaitFor([this] { return row("ruleRow-vr-tre") && row("tierRow-bt-tot"); }));
    }
    // Both lookups search the whole tab and give null when nothing has that name, so a test can
    // wait for a row to come or to go.
    QWidget *block(const char *name) const { return tab->findChild<QWidget *>(QLatin1String(name)); }
    RuleRowCard *row(const QString &name) const { return tab->findChild<RuleRowCard *>(name); }
    // A null parent gives null, so a missing row or block fails the check instead of crashing. A
    // negated check passes for a missing parent too, so pair it with one that proves the parent is
    // there.
    template<class T = QWidget>
    static T *in(QWidget *parent, const char *name)
    {
        return parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The result dialog's own route (the window order says nothing of
    // which dialog is on top).
    static void dismissResultRoute()
    {
        for (DialogRoute *route : openDialogRoutes()) {
            QWidget *card = route->card();
            // findChild looks below a widget and does not test the widget itself, so the card's
            // own name is compared as well.
            if (card && (card->objectName() == u"resultDialog" || card->findChild<QWidget *>(QStringLiteral("resultDialog"))))
                route->dismiss();
        }
    }
    // Waits for the dialog first, because it comes up only once the server has answered. Waiting
    // until it is gone keeps a second call in the same test from finding the old dialog.
    static void dismissResult()
    {
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        dismissResultRoute();
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) == nullptr; }));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Runs after a failed test too, when forms may still be open. The dialogs and the tab go
        // before the store and the fixture they work on, and events still queued are then
        // delivered here and not in the next test.
        deleteDialogRoutes();
        tab.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void blocksHoldTheirRows_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("rewards");
        QTest::addColumn<QString>("addPenalty");
        QTest::addColumn<QString>("system");
        // One section title, one button and one chip stand for the language. A plain literal is
        // stored as a QString read from UTF-8, which is the type of these columns.
        QTest::newRow("vi") << false << "Thưởng" << "Thêm phạt" << "Hệ thống";
        QTest::newRow("en") << true << "Rewards" << "Add penalty" << "System";
    }
    void blocksHoldTheirRows()
    {
        QFETCH(bool, english);
        QFETCH(QString, rewards);
        QFETCH(QString, addPenalty);
        QFETCH(QString, system);
        open(english);
        QVERIFY(in(block("rewardTiers"), "tierRow-bt-xuat-sac"));
        QVERIFY(in(block("rewardTiers"), "tierRow-bt-tot"));
        QVERIFY(in(block("penaltyTiers"), "tierRow-bt-can-co-gang"));
        QVERIFY(in(block("systemRules"), "ruleRow-vr-tre"));
        QVERIFY(in(block("customRewards"), "ruleRow-vr-khen"));
        QVERIFY(in(block("customPenalties"), "ruleRow-vr-dong-phuc"));
        // This rule's kind is a penalty, but as a system rule it is listed in the system block
        // alone. The check above shows that the custom block exists, so a null here really means
        // no such row.
        QVERIFY(!in(block("customPenalties"), "ruleRow-vr-tre"));
        // The section titles share one object name, so the texts are gathered and searched; their
        // order is not checked.
        QList<QString> titles;
        for (QLabel *label : tab->findChildren<QLabel *>(QStringLiteral("ruleSectionTitle")))
            titles << label->text();
        QVERIFY(titles.contains(rewards));
        QCOMPARE(tab->findChild<ContentButton *>(QStringLiteral("addPenalty"))->text(), addPenalty);
        // A system row: its chip, no Delete, the room of one kept.
        RuleRowCard *systemRow = row(QStringLiteral("ruleRow-vr-tre"));
        QCOMPARE(in<StatusChip>(systemRow, "ruleRowSystem")->text(), system);
        QVERIFY(!in(systemRow, "ruleRowDelete"));
        QVERIFY(in(systemRow, "ruleRowDeleteRoom")->width() > 0);
        // A paused row.
        QVERIFY(in(row(QStringLiteral("tierRow-bt-can-co-gang")), "ruleRowPaused"));
        QVERIFY(!in(row(QStringLiteral("tierRow-bt-tot")), "ruleRowPaused"));
        QVERIFY(in(row(QStringLiteral("ruleRow-vr-dong-phuc")), "ruleRowDelete"));
        QVERIFY(!tab->findChild<QLabel *>(QStringLiteral("bonusPenaltyNote"))->text().isEmpty());
    }

    // One list failing shows its fixed sentence and Retry in its own blocks
    // only; an empty block shows nothing.
    void aFailedListFailsItsBlocksOnly()
    {
        // Set before sign-in, so the first load of the tiers already meets it. The count is small
        // so that the request sent by Retry at the end can get the store's normal answer.
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/bonus-tiers")));
        // open cannot be used here: it waits for a tier row, and none comes while that list fails.
        signInSampleOwner(*f, *store);
        tab = std::make_unique<BonusPenaltyTab>(*f->container);
        QVERIFY(showWindow(*tab, QSize(800, 1200)));
        QVERIFY(QTest::qWaitFor([this] { return row("ruleRow-vr-tre") != nullptr; }));
        // Each poll moves the fixture's clock by one second, so any wait that runs on it passes
        // without real delay. An error alone is not enough to stop at, as the list may still be
        // loading with another attempt.
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return !f->container->read(bonusTiersProvider).isLoading && f->container->read(bonusTiersProvider).hasError();
        }));
        // Counts a label only while it is visible, so the sentence sitting in a hidden label does
        // not pass for an error shown.
        const auto shows = [](QWidget *where, const QString &text) {
            for (QLabel *label : where->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    return true;
            return false;
        };
        // The widgets may follow the provider's state a little later, hence the retrying check.
        // Reward and penalty tiers come from the one failed list, so both blocks show the
        // sentence, while the system rules come from the other list.
        QTRY_VERIFY_WITH_TIMEOUT(shows(block("rewardTiers"), QStringLiteral("Đã có lỗi xảy ra")), settleTimeoutMs);
        QVERIFY(shows(block("penaltyTiers"), QStringLiteral("Đã có lỗi xảy ra")));
        QVERIFY(!shows(block("systemRules"), QStringLiteral("Đã có lỗi xảy ra")));
        // The button is found by its text, which ties this test to Vietnamese, the language the
        // tab has when none is set.
        ContentButton *retry = nullptr;
        for (ContentButton *button : block("rewardTiers")->findChildren<ContentButton *>())
            if (button->text() == u"Thử lại")
                retry = button;
        QVERIFY(retry);
        click(retry);
        QVERIFY(QTest::qWaitFor([this] { return row("tierRow-bt-tot") != nullptr; }));
    }

    // A reload that fails under data already shown: the amber note over the
    // custom rewards, custom penalties and penalty tiers, never over the
    // reward tiers or the system rules; the rows stay.
    void aFailedReloadMarksThreeBlocksStale()
    {
        open();
        QVERIFY(!tab->findChild<StaleListNote *>());
        // Far more failures than the reload should use up, so neither list recovers while the test
        // is still looking.
        f->server.failNext(50, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/bonus-tiers")));
        f->server.failNext(50, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/violation-rules")));
        f->container->invalidate(bonusTiersProvider);
        f->container->invalidate(violationRulesProvider);
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            // A value together with an error is what marks a failed reload; a first load that
            // fails has no value to keep. Both lists must reach that state and stop loading before
            // the blocks are compared.
            const AsyncValue<QList<BonusTier>> tiers = f->container->read(bonusTiersProvider);
            const AsyncValue<QList<ViolationRule>> rules = f->container->read(violationRulesProvider);
            return tiers.hasValue() && tiers.hasError() && !tiers.isLoading && rules.hasValue() && rules.hasError()
                   && !rules.isLoading;
        }));
        QVERIFY(QTest::qWaitFor([this] { return in<StaleListNote>(block("penaltyTiers"), "staleListNote") != nullptr; }));
        // Each failed list feeds blocks on both sides of this check: the rules fill the custom
        // blocks and the system rules, the tiers fill the penalty and the reward blocks. The note
        // therefore depends on the block and not just on the list.
        for (const char *name : {"customRewards", "customPenalties", "penaltyTiers"})
            QVERIFY2(in<StaleListNote>(block(name), "staleListNote"), name);
        for (const char *name : {"rewardTiers", "systemRules"})
            QVERIFY2(!in<StaleListNote>(block(name), "staleListNote"), name);
        QVERIFY(row(QStringLiteral("ruleRow-vr-dong-phuc")));
        QVERIFY(row(QStringLiteral("tierRow-bt-tot")));
    }

    // Without custom rules their blocks show nothing at all: no row, no
    // empty text.
    void anEmptyBlockShowsNothing()
    {
        QJsonArray systemOnly;
        systemOnly.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("vr-tre")},
                                      {QStringLiteral("kind"), QStringLiteral("PENALTY")},
                                      {QStringLiteral("code"), QStringLiteral("LATE")},
                                      {QStringLiteral("is_system"), true}});
        // Replaces the answer that installAll set up, and has to come before open, which loads the
        // list. The one rule has no label or amount, so the row must also cope with missing
        // fields.
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/hr/violation-rules"),
                     Reply::json(QJsonObject{{QStringLiteral("rules"), systemOnly}}));
        open();
        for (const char *name : {"customRewards", "customPenalties"}) {
            QWidget *where = block(name);
            QVERIFY2(where->findChildren<RuleRowCard *>().isEmpty(), name);
            // Labels may exist in the block as long as they are hidden or empty.
            for (QLabel *label : where->findChildren<QLabel *>())
                QVERIFY2(!label->isVisible() || label->text().isEmpty(), qPrintable(label->text()));
        }
        // The system rule without a label is titled by its code.
        QCOMPARE(in<ElidedLabel>(row(QStringLiteral("ruleRow-vr-tre")), "ruleRowTitle")->text(), QStringLiteral("Đi muộn"));
    }

    // A long title stays on one line; a long subtitle stops after two lines
    // with an ellipsis; a paused system row shows both chips, System first.
    void aRowCutsLongTextsAndOrdersItsChips()
    {
        // Forty letters, each replaced by a phrase of 15 characters, make about 600 characters,
        // far more than fits into a row 700 pixels wide.
        const QString longText = QString(40, u'x').replace(u'x', QStringLiteral("Quên đồng phục "));
        // The row is built straight from its settings, without the tab or the server. The values
        // go by position, so a field added in the middle of Settings would shift those after it.
        RuleRowCard::Settings settings{longText, longText, QStringLiteral("\u221230.000đ"), QColor(0xB2, 0x33, 0x25),
                                       false, true, [] {}, {}};
        RuleRowCard card(settings, AppLocalizationsEn());
        QVERIFY(showWindow(card, QSize(700, 300)));
        auto *title = in<ElidedLabel>(&card, "ruleRowTitle");
        // The size hint is that of the whole text on one line: no taller than the hint means the
        // title did not wrap, and narrower than the hint means it was cut.
        QVERIFY(title->height() <= title->sizeHint().height());
        QVERIFY(title->width() < title->sizeHint().width());
        auto *subtitle = in<TwoLineLabel>(&card, "ruleRowSubtitle");
        const QStringList lines = subtitle->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        auto *system = in<StatusChip>(&card, "ruleRowSystem");
        auto *paused = in<StatusChip>(&card, "ruleRowPaused");
        QCOMPARE(system->text(), QStringLiteral("System"));
        QCOMPARE(paused->text(), QStringLiteral("Paused"));
        // Positions are mapped to the card because x() is relative to each chip's own parent, and
        // the two need not share one.
        QVERIFY(system->mapTo(&card, QPoint(0, 0)).x() < paused->mapTo(&card, QPoint(0, 0)).x());
        QVERIFY(!in(&card, "ruleRowDelete"));
        QVERIFY(in(&card, "ruleRowDeleteRoom"));
        // A short title: the chips follow it, not the far end of the row.
        settings.title = QStringLiteral("Late");
        RuleRowCard shortCard(settings, AppLocalizationsEn());
        QVERIFY(showWindow(shortCard, QSize(700, 300)));
        auto *shortTitle = in<ElidedLabel>(&shortCard, "ruleRowTitle");
        // Where the title's text ends (the label itself may be wider).
        const int titleEnd = shortTitle->mapTo(&shortCard, QPoint(shortTitle->sizeHint().width(), 0)).x();
        const int chipStart = in<StatusChip>(&shortCard, "ruleRowSystem")->mapTo(&shortCard, QPoint(0, 0)).x();
        // The gap must lie between 0 and 12 pixels. With the text ending at 40, a chip at 48
        // passes, one at 38 overlaps the text, and one at 60 is too far away.
        QVERIFY(chipStart >= titleEnd);
        QVERIFY2(chipStart - titleEnd <= 12, qPrintable(QString::number(chipStart - titleEnd)));
    }

    // The rule form: a system rule's name is its code's, not typed, and is
    // stored in the language shown; a custom rule's name is typed and
    // checked.
    void editingRules_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("body");
        // Bodies are compared byte for byte, so the order of the keys counts. The test types only
        // the amount, and max_per_period must come back as it was loaded. QByteArray is spelled
        // out because a bare literal would be stored as a QString and not match the column.
        QTest::newRow("en system") << true << "vr-tre"
                                   << QByteArray(R"({"id":"vr-tre","kind":"PENALTY","code":"LATE","label":"Late",)"
                                                 R"("amount":25000,"max_per_period":10,"is_active":true})");
        QTest::newRow("vi system") << false << "vr-tre"
                                   << QByteArray(R"({"id":"vr-tre","kind":"PENALTY","code":"LATE","label":"Đi muộn",)"
                                                 R"("amount":25000,"max_per_period":10,"is_active":true})");
        QTest::newRow("vi custom") << false << "vr-dong-phuc"
                                   << QByteArray(R"({"id":"vr-dong-phuc","kind":"PENALTY","code":"OTHER",)"
                                                 R"("label":"No uniform","amount":25000,"max_per_period":0,"is_active":true})");
    }
    void editingRules()
    {
        QFETCH(bool, english);
        QFETCH(QString, rule);
        QFETCH(QByteArray, body);
        open(english);
        click(in(row(QStringLiteral("ruleRow-") + rule), "ruleRowEdit"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("violationRuleForm")) != nullptr; }));
        const bool system = rule == u"vr-tre";
        // The form has either the name field or the code's label. The one that does not apply is
        // absent here, whereas the add form keeps its unused fields and hides them.
        QCOMPARE(inOpenDialogs(QStringLiteral("rewardFormName")) == nullptr, system);
        QCOMPARE(inOpenDialogs(QStringLiteral("rewardFormCodeLabel")) != nullptr, system);
        auto *save = inOpenDialogs<AccentButton>(QStringLiteral("rewardFormSave"));
        if (!system) {
            QLineEdit *name = inOpenDialogs<AppTextField>(QStringLiteral("rewardFormName"))->lineEdit();
            QCOMPARE(name->text(), QStringLiteral("Quên đồng phục"));
            name->selectAll();
            // Spaces alone do not count as a name. The spaces around the next one are trimmed, so
            // " No uniform " is sent as "No uniform".
            QTest::keyClicks(name, QStringLiteral("   "));
            QVERIFY(!save->isEnabled());
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral(" No uniform "));
        }
        QLineEdit *amount = inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->lineEdit();
        amount->selectAll();
        // Typing adds to what is there, so the old amount is cleared first; the empty field must
        // also turn Save off.
        QTest::keyClick(amount, Qt::Key_Backspace);
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(amount, QStringLiteral("25000"));
        QVERIFY(save->isEnabled());
        click(save);
        dismissResult();
        // A successful save closes the form as well, unlike the refused one in
        // aFailedSaveKeepsTheForm.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("violationRuleForm")) == nullptr; }));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/violation-rules")));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, body);
    }

    void rowsWrapBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        // The two widths lie on either side of the limit: 599 wraps, and 600 itself still fits on
        // one line.
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void rowsWrapBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        // Opened wider than both cases and then shrunk, so the row has to react to a resize and
        // not just to its first layout.
        open(false, QSize(900, 1200));
        tab->resize(width, 1200);
        QVERIFY(QTest::qWaitFor([&] { return row(QStringLiteral("ruleRow-vr-dong-phuc"))->isOneLine() == oneLine; }));
        RuleRowCard *card = row(QStringLiteral("ruleRow-vr-dong-phuc"));
        QWidget *amount = in(card, "ruleRowAmount");
        QWidget *title = in(card, "ruleRowTitle");
        // Its parts settle where the row's layout puts them.
        const auto amountBelowTitle = [&] {
            // With the title's bottom at 30, an amount starting at 34 is on the next line, and one
            // starting at 10 is beside the title. Both are mapped to the card, as their parents
            // may differ.
            const int amountTop = amount->mapTo(card, QPoint(0, 0)).y();
            const int titleBottom = title->mapTo(card, QPoint(0, title->height())).y();
            return amountTop >= titleBottom;
        };
        QTRY_COMPARE_WITH_TIMEOUT(amountBelowTitle(), !oneLine, settleTimeoutMs);
    }

    // By score: Save follows the threshold and amount; the body carries no
    // id or slot and the label in the language shown; the list reloads.
    void addingARewardTier_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("label");
        // The test types 4, and both the label and min_score carry it with one decimal, as 4.0.
        QTest::newRow("vi") << false << "Điểm ≥ 4.0";
        QTest::newRow("en") << true << "Score ≥ 4.0";
    }
    void addingARewardTier()
    {
        QFETCH(bool, english);
        QFETCH(QString, label);
        open(english);
        click(tab->findChild<ContentButton *>(QStringLiteral("addReward")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) != nullptr; }));
        auto *save = inOpenDialogs<AccentButton>(QStringLiteral("rewardFormSave"));
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->lineEdit(), QStringLiteral("4"));
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->lineEdit(), QStringLiteral("150000"));
        QVERIFY(save->isEnabled());
        // Typed at the cursor, this makes the text "4,5", which the form does not accept as a
        // threshold. The two Backspaces bring back "4", and with it a form that can be saved.
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->lineEdit(), QStringLiteral(",5"));
        QVERIFY(!save->isEnabled());
        QTest::keyClick(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->lineEdit(), Qt::Key_Backspace);
        click(save);
        dismissResult();
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) == nullptr; }));
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/bonus-tiers")));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"kind":"BONUS","label":")") + label.toUtf8()
                                        + QByteArray(R"(","min_score":4.0,"amount":150000,"is_active":true})"));
        // The request carried no id, so this one can only come from the server, and the row shows
        // that the list was fetched again.
        QVERIFY(QTest::qWaitFor([this] { return in(block("rewardTiers"), "tierRow-bt-new-1") != nullptr; }));
    }

    void addingAManualPenalty()
    {
        open();
        click(tab->findChild<ContentButton *>(QStringLiteral("addPenalty")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) != nullptr; }));
        // Reads the caption from the field's frame, since the same field changes its caption with
        // the kind and the mode of the form.
        const auto labelOf = [](const char *field) {
            return inOpenDialogs<AppTextField>(QLatin1String(field))->frame()->labelLabel()->text();
        };
        // By score first: a penalty's threshold and amount.
        QCOMPARE(labelOf("rewardFormThreshold"), QStringLiteral("Ngưỡng điểm (trở xuống)"));
        QCOMPARE(labelOf("rewardFormAmount"), QStringLiteral("Phạt mỗi lần"));
        // isHidden tells that the field itself was hidden; a field inside a parent not yet shown
        // would be invisible without being hidden.
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormName"))->isHidden());
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormMax"))->isHidden());
        auto *mode = inOpenDialogs<AppComboBox>(QStringLiteral("rewardFormMode"));
        // Chosen by the item's data, so neither the order nor the language of the entries matters.
        // An unknown value would give index -1 and clear the selection.
        mode->comboBox()->setCurrentIndex(mode->comboBox()->findData(QStringLiteral("MANUAL")));
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormThreshold"))->isHidden());
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormMax"))->isVisible());
        QCOMPARE(labelOf("rewardFormAmount"), QStringLiteral("Số tiền mỗi lần"));
        QCOMPARE(labelOf("rewardFormName"), QStringLiteral("Tên khoản"));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("rewardFormActiveText"))->text(), QStringLiteral("Đang áp dụng"));
        auto *save = inOpenDialogs<AccentButton>(QStringLiteral("rewardFormSave"));
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->lineEdit(), QStringLiteral("20000"));
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormName"))->lineEdit(), QStringLiteral("   "));
        QVERIFY(!save->isEnabled());
        // Added after the three spaces already typed, so the field starts with blanks that must be
        // missing from the body.
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormName"))->lineEdit(), QStringLiteral("Break phone"));
        QVERIFY(save->isEnabled());
        // Paused.
        click(inOpenDialogs(QStringLiteral("rewardFormActive")));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("rewardFormActiveText"))->text(), QStringLiteral("Tạm ngưng"));
        click(save);
        dismissResult();
        // A manual penalty is saved as a violation rule, while one by score belongs to the tiers.
        // The maximum was left empty and is sent as 0.
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/violation-rules")));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"kind":"PENALTY","code":"OTHER","label":"Break phone","amount":20000,)"
                                               R"("max_per_period":0,"is_active":false})"));
    }

    // A PUT without an id creates a tier each time it arrives: a form
    // closed while its save is out (and the tab built again) leaves the
    // save running, and the next opening of the add form holds Save until
    // it has answered, so one tier is created.
    void aNewTierBeingSavedHoldsTheNextOpening_data()
    {
        QTest::addColumn<bool>("rebuildTab");
        QTest::newRow("form cancelled") << false;
        QTest::newRow("form cancelled, tab built again") << true;
    }
    void aNewTierBeingSavedHoldsTheNextOpening()
    {
        QFETCH(bool, rebuildTab);
        open();
        const QString path = hr(QStringLiteral("/bonus-tiers"));
        // Fills in a valid threshold and amount, so that if Save is off afterwards, it is due to
        // the save still running and not to the input.
        const auto openFilled = [this] {
            click(tab->findChild<ContentButton *>(QStringLiteral("addReward")));
            QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) != nullptr; }));
            QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->lineEdit(),
                             QStringLiteral("4"));
            QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->lineEdit(),
                             QStringLiteral("150000"));
        };
        f->server.holdAnswers(path);
        openFilled();
        click(inOpenDialogs(QStringLiteral("rewardFormSave")));
        // The form may be cancelled only once the request has reached the server; cancelled
        // earlier, the test would not prove that a save under way goes on.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        click(inOpenDialogs(QStringLiteral("rewardFormCancel")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) == nullptr; }));
        if (rebuildTab) {
            // The new tab is built before the old one is destroyed. The container outlives both,
            // so the loaded list and the running save do not depend on either tab.
            tab = std::make_unique<BonusPenaltyTab>(*f->container);
            QVERIFY(showWindow(*tab, QSize(800, 1200)));
            QVERIFY(QTest::qWaitFor([this] { return row("tierRow-bt-tot") != nullptr; }));
        }
        openFilled();
        auto *save = inOpenDialogs<AccentButton>(QStringLiteral("rewardFormSave"));
        click(save);
        // Gives a second PUT, had the click sent one, time to reach the server before the requests
        // are counted.
        QVERIFY(roundTrip(*f));
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), path).size(), 1);
        QVERIFY(!save->isEnabled());
        f->server.releaseHeldAnswers();
        QTRY_VERIFY(save->isEnabled());
        // The click made while Save was held must be dropped, not kept and sent once the first
        // answer arrives.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), path).size(), 1);
    }

    // Saves the same form twice: the first PUT is refused and must leave the form open with its
    // input, the second goes through. The failure is set for one request, so nothing has to be
    // reset in between.
    void aFailedSaveKeepsTheForm()
    {
        open();
        click(in(row(QStringLiteral("tierRow-bt-xuat-sac")), "ruleRowEdit"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("bonusTierForm")) != nullptr; }));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->text(), QStringLiteral("4.5"));
        // The stored 500000 is shown with the Vietnamese thousands separator, yet goes out as a
        // plain number in the body below.
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->text(), QStringLiteral("500.000"));
        f->server.failNext(1, Reply::error(400, QStringLiteral("VALIDATION_ERROR")), hr(QStringLiteral("/bonus-tiers")));
        click(inOpenDialogs(QStringLiteral("rewardFormSave")));
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Đã có lỗi xảy ra")); }));
        dismissResult();
        QVERIFY(inOpenDialogs(QStringLiteral("bonusTierForm")));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->text(), QStringLiteral("4.5"));
        // The edit keeps the system tier's id and slot.
        click(inOpenDialogs(QStringLiteral("rewardFormSave")));
        dismissResult();
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/bonus-tiers")));
        // The refused request is recorded too, so the last one is the save that succeeded.
        QCOMPARE(sent.last().body, QByteArray(R"({"id":"bt-xuat-sac","kind":"BONUS","label":"Điểm ≥ 4.5","min_score":4.5,)"
                                              R"("amount":500000,"is_active":true,"slot":"TOP"})"));
    }

    // Opens the question three times: cancelled, which sends nothing; confirmed but refused, which
    // keeps the row; and confirmed with success, which removes it.
    void deleteAsksAndReportsAFailure()
    {
        open();
        const QString path = hr(QStringLiteral("/violation-rules/vr-dong-phuc"));
        click(in(row(QStringLiteral("ruleRow-vr-dong-phuc")), "ruleRowDelete"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("ruleDeleteDialog")) != nullptr; }));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("ruleDeleteTitle"))->text(), QStringLiteral("Quên đồng phục"));
        click(inOpenDialogs(QStringLiteral("ruleDeleteCancel")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("ruleDeleteDialog")) == nullptr; }));
        QVERIFY(f->server.requestsTo(QStringLiteral("DELETE"), path).isEmpty());

        f->server.failNext(1, Reply::error(409, QStringLiteral("CONFLICT"), QStringLiteral("In use")), path);
        click(in(row(QStringLiteral("ruleRow-vr-dong-phuc")), "ruleRowDelete"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("ruleDeleteDialog")) != nullptr; }));
        auto *confirm = inOpenDialogs(QStringLiteral("ruleDeleteConfirm"));
        click(confirm);
        // A second click while the first request is out must not send another DELETE. The count is
        // taken once the result dialog is up, when the first has been answered.
        click(confirm);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        dismissResult();
        QVERIFY(row(QStringLiteral("ruleRow-vr-dong-phuc")));

        click(in(row(QStringLiteral("ruleRow-vr-dong-phuc")), "ruleRowDelete"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("ruleDeleteDialog")) != nullptr; }));
        click(inOpenDialogs(QStringLiteral("ruleDeleteConfirm")));
        // Success is shown by the row going away, with no result dialog, unlike a saved form.
        QVERIFY(QTest::qWaitFor([this] { return row(QStringLiteral("ruleRow-vr-dong-phuc")) == nullptr; }));
        QVERIFY(inOpenDialogs(QStringLiteral("resultDialog")) == nullptr);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included after the class,
// at the end of the file.
QUOVEN_TEST(BonusPenaltyTabTest)
#include "BonusPenaltyTabTest.moc"
