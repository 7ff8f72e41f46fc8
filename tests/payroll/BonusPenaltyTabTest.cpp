#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/BonusRules.h"
#include "payroll/ui/BonusPenaltyTab.h"
#include "payroll/ui/RuleRows.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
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
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<BonusPenaltyTab> tab;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }
    void open(bool english = false, QSize size = QSize(800, 1200))
    {
        signInSampleOwner(*f, *store);
        if (english)
            settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(u"en")));
        tab = std::make_unique<BonusPenaltyTab>(*f->container);
        QVERIFY(showWindow(*tab, size));
        QVERIFY(QTest::qWaitFor([this] { return row("ruleRow-vr-tre") && row("tierRow-bt-tot"); }));
    }
    QWidget *block(const char *name) const { return tab->findChild<QWidget *>(QLatin1String(name)); }
    RuleRowCard *row(const QString &name) const { return tab->findChild<RuleRowCard *>(name); }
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
            if (card && (card->objectName() == u"resultDialog" || card->findChild<QWidget *>(QStringLiteral("resultDialog"))))
                route->dismiss();
        }
    }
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
        QVERIFY(!in(block("customPenalties"), "ruleRow-vr-tre"));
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
        f->server.failNext(3, Reply::error(500, QStringLiteral("DOWN")), hr(QStringLiteral("/bonus-tiers")));
        signInSampleOwner(*f, *store);
        tab = std::make_unique<BonusPenaltyTab>(*f->container);
        QVERIFY(showWindow(*tab, QSize(800, 1200)));
        QVERIFY(QTest::qWaitFor([this] { return row("ruleRow-vr-tre") != nullptr; }));
        QVERIFY(QTest::qWaitFor([this] {
            f->clock.advance(std::chrono::milliseconds(1000));
            return !f->container->read(bonusTiersProvider).isLoading && f->container->read(bonusTiersProvider).hasError();
        }));
        QTest::qWait(20);
        const auto shows = [](QWidget *where, const QString &text) {
            for (QLabel *label : where->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    return true;
            return false;
        };
        QVERIFY(shows(block("rewardTiers"), QStringLiteral("Đã có lỗi xảy ra")));
        QVERIFY(shows(block("penaltyTiers"), QStringLiteral("Đã có lỗi xảy ra")));
        QVERIFY(!shows(block("systemRules"), QStringLiteral("Đã có lỗi xảy ra")));
        ContentButton *retry = nullptr;
        for (ContentButton *button : block("rewardTiers")->findChildren<ContentButton *>())
            if (button->text() == u"Thử lại")
                retry = button;
        QVERIFY(retry);
        click(retry);
        QVERIFY(QTest::qWaitFor([this] { return row("tierRow-bt-tot") != nullptr; }));
    }

    void rowsWrapBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }
    void rowsWrapBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        open(false, QSize(900, 1200));
        tab->resize(width, 1200);
        QVERIFY(QTest::qWaitFor([&] { return row(QStringLiteral("ruleRow-vr-dong-phuc"))->isOneLine() == oneLine; }));
        RuleRowCard *card = row(QStringLiteral("ruleRow-vr-dong-phuc"));
        QWidget *amount = in(card, "ruleRowAmount");
        QWidget *title = in(card, "ruleRowTitle");
        QTest::qWait(20);
        const int amountTop = amount->mapTo(card, QPoint(0, 0)).y();
        const int titleBottom = title->mapTo(card, QPoint(0, title->height())).y();
        QCOMPARE(amountTop >= titleBottom, !oneLine);
    }

    // By score: Save follows the threshold and amount; the body carries no
    // id or slot and the label in the language shown; the list reloads.
    void addingARewardTier_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("label");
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
        QVERIFY(QTest::qWaitFor([this] { return in(block("rewardTiers"), "tierRow-bt-new-1") != nullptr; }));
    }

    void addingAManualPenalty()
    {
        open();
        click(tab->findChild<ContentButton *>(QStringLiteral("addPenalty")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("addRewardPenaltyForm")) != nullptr; }));
        auto *mode = inOpenDialogs<AppComboBox>(QStringLiteral("rewardFormMode"));
        mode->comboBox()->setCurrentIndex(mode->comboBox()->findData(QStringLiteral("MANUAL")));
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormThreshold"))->isHidden());
        QVERIFY(inOpenDialogs(QStringLiteral("rewardFormMax"))->isVisible());
        auto *save = inOpenDialogs<AccentButton>(QStringLiteral("rewardFormSave"));
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormAmount"))->lineEdit(), QStringLiteral("20000"));
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormName"))->lineEdit(), QStringLiteral("   "));
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormName"))->lineEdit(), QStringLiteral("Break phone"));
        QVERIFY(save->isEnabled());
        // Paused.
        click(inOpenDialogs(QStringLiteral("rewardFormActive")));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("rewardFormActiveText"))->text(), QStringLiteral("Tạm ngưng"));
        click(save);
        dismissResult();
        const QList<RecordedRequest> sent = f->server.requestsTo(QStringLiteral("PUT"), hr(QStringLiteral("/violation-rules")));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"kind":"PENALTY","code":"OTHER","label":"Break phone","amount":20000,)"
                                               R"("max_per_period":0,"is_active":false})"));
    }

    void aFailedSaveKeepsTheForm()
    {
        open();
        click(in(row(QStringLiteral("tierRow-bt-xuat-sac")), "ruleRowEdit"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("bonusTierForm")) != nullptr; }));
        QCOMPARE(inOpenDialogs<AppTextField>(QStringLiteral("rewardFormThreshold"))->text(), QStringLiteral("4.5"));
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
        QCOMPARE(sent.last().body, QByteArray(R"({"id":"bt-xuat-sac","kind":"BONUS","label":"Điểm ≥ 4.5","min_score":4.5,)"
                                              R"("amount":500000,"is_active":true,"slot":"TOP"})"));
    }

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
        click(confirm);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("resultDialog")) != nullptr; }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), path).size(), 1);
        dismissResult();
        QVERIFY(row(QStringLiteral("ruleRow-vr-dong-phuc")));

        click(in(row(QStringLiteral("ruleRow-vr-dong-phuc")), "ruleRowDelete"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs(QStringLiteral("ruleDeleteDialog")) != nullptr; }));
        click(inOpenDialogs(QStringLiteral("ruleDeleteConfirm")));
        QVERIFY(QTest::qWaitFor([this] { return row(QStringLiteral("ruleRow-vr-dong-phuc")) == nullptr; }));
        QVERIFY(inOpenDialogs(QStringLiteral("resultDialog")) == nullptr);
    }
};

QUOVEN_TEST(BonusPenaltyTabTest)
#include "BonusPenaltyTabTest.moc"
