#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "payroll/RewardPenaltyRules.h"
#include "staff/Employee.h"
#include "staff/HrRepository.h"
#include "support/SampleOwner.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::SampleStore;

namespace {

// Wraps either language in the one type that the functions under test take, so a table row can
// choose it with a bool.
AppLocalizations rulesTexts(bool english)
{
    return english ? AppLocalizations(AppLocalizationsEn()) : AppLocalizations(AppLocalizationsVi());
}

// Sets only what decides grouping and identity. Score, amount and label keep their defaults until
// a test fills them in.
BonusTier tierOf(const char *id, const char *kind, bool system = false)
{
    BonusTier t;
    t.id = QString::fromLatin1(id);
    t.kind = QString::fromLatin1(kind);
    t.isSystem = system;
    return t;
}

ViolationRule ruleOf(const char *id, const char *kind, bool system)
{
    ViolationRule r;
    r.id = QString::fromLatin1(id);
    r.kind = QString::fromLatin1(kind);
    r.isSystem = system;
    return r;
}

// Reducing the list to ids lets one comparison check both which items were kept and their order.
QStringList idsOf(const QList<BonusTier> &tiers)
{
    QStringList ids;
    for (const BonusTier &t : tiers)
        ids << t.id;
    return ids;
}

QStringList idsOf(const QList<ViolationRule> &rules)
{
    QStringList ids;
    for (const ViolationRule &r : rules)
        ids << r.id;
    return ids;
}

// Awaits a write and reports how it ended: 200 when nothing is thrown, the status of an
// HttpFailure, and -1 for std::invalid_argument. The 200 is this helper's own mark for success,
// not a status read from the reply. Any other exception passes through to the caller. The task is
// taken by value, so the coroutine owns it while it waits.
QCoro::Task<int> statusOfWrite(QCoro::Task<> write)
{
    try {
        co_await std::move(write);
    } catch (const HttpFailure &failure) {
        co_return failure.status;
    } catch (const std::invalid_argument &) {
        co_return -1;
    }
    co_return 200;
}

}  // namespace

// The texts, blocks, checks and bodies of the rewards and penalties, and
// their writes against the stand-in.
class RewardPenaltyRulesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Uses the server inside f, so it has to be released before the fixture is.
    std::unique_ptr<SampleStore> store;

    static QString hr(const QString &rest) { return QStringLiteral("/stores/%1/hr").arg(SampleStore::storeId()) + rest; }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        // The store needs the fixture's server to exist, and its handlers have to be installed
        // before a test signs in or writes.
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // Released in the reverse order of construction, because the store was built on the
        // fixture's server. The events left over are processed before the next test starts.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    // Only PENALTY turns the sign to ≤; an empty kind reads as a reward. The score keeps one
    // decimal even when it is whole, so 5 is written 5.0.
    void thresholdText_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("vi reward") << false << "BONUS" << 4.0 << "Điểm ≥ 4.0";
        QTest::newRow("vi penalty") << false << "PENALTY" << 2.5 << "Điểm ≤ 2.5";
        QTest::newRow("en reward") << true << "" << 5.0 << "Score ≥ 5.0";
        QTest::newRow("en penalty") << true << "PENALTY" << 0.0 << "Score ≤ 0.0";
    }
    void thresholdText()
    {
        QFETCH(bool, english);
        QFETCH(QString, kind);
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(tierThresholdText(rulesTexts(english), kind, score), text);
    }

    // The codes are matched exactly. An empty code and "late" in lower case both fall back to the
    // text for manually recorded violations.
    void codeLabel_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("vi late") << false << "LATE" << "Đi muộn";
        QTest::newRow("vi early") << false << "EARLY_LEAVE" << "Về sớm";
        QTest::newRow("vi absent") << false << "ABSENT" << "Nghỉ không phép";
        QTest::newRow("vi other") << false << "OTHER" << "Khác (quản lý ghi tay)";
        QTest::newRow("en late") << true << "LATE" << "Late";
        QTest::newRow("en early") << true << "EARLY_LEAVE" << "Early leave";
        QTest::newRow("en absent") << true << "ABSENT" << "Unexcused absence";
        QTest::newRow("en empty") << true << "" << "Other (recorded manually)";
        QTest::newRow("en lower case") << true << "late" << "Other (recorded manually)";
    }
    void codeLabel()
    {
        QFETCH(bool, english);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(violationCodeLabel(rulesTexts(english), code), label);
    }

    void blocks()
    {
        // An empty kind falls on opposite sides: the tier t3 counts as a reward, while the rule r5
        // counts as a penalty. Being a system tier does not move t3 to another block, because
        // tiers are divided by kind alone.
        const QList<BonusTier> tiers{tierOf("t1", "BONUS"), tierOf("t2", "PENALTY"), tierOf("t3", "", true)};
        const QList<ViolationRule> rules{ruleOf("r1", "PENALTY", true), ruleOf("r2", "BONUS", true),
                                         ruleOf("r3", "BONUS", false), ruleOf("r4", "PENALTY", false),
                                         ruleOf("r5", "", false)};
        QCOMPARE(idsOf(tiersInBlock(tiers, RuleBlock::rewardTiers)), (QStringList{"t1", "t3"}));
        QCOMPARE(idsOf(tiersInBlock(tiers, RuleBlock::penaltyTiers)), (QStringList{"t2"}));
        // System rules share one block whatever their kind, so r1 and r2 stand together; the kind
        // divides only the custom ones.
        QCOMPARE(idsOf(rulesInBlock(rules, RuleBlock::systemRules)), (QStringList{"r1", "r2"}));
        QCOMPARE(idsOf(rulesInBlock(rules, RuleBlock::customRewards)), (QStringList{"r3"}));
        QCOMPARE(idsOf(rulesInBlock(rules, RuleBlock::customPenalties)), (QStringList{"r4", "r5"}));
        // Asking for tiers in a block that is meant for rules gives an empty list rather than some
        // of the tiers.
        QVERIFY(tiersInBlock(tiers, RuleBlock::systemRules).isEmpty());
    }

    // The sign and colour follow the kind, so a penalty of 0 still reads "−0đ" in red. The sign is
    // U+2212, not a hyphen, and amounts keep their dots as separators in English too. The cap is
    // mentioned only when it is above zero: 3 adds "max 3/period", while 0 adds nothing.
    void rowFaces_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("green");
        QTest::newRow("vi reward tier") << false << "tier-bonus" << "Điểm ≥ 4.5" << "Cộng vào lương khi điểm đạt ngưỡng."
                                        << "+500.000đ" << true;
        QTest::newRow("en penalty tier") << true << "tier-penalty" << "Score ≤ 2.5"
                                         << "Deducted from pay when the score is below the threshold." << "\u2212100.000đ"
                                         << false;
        QTest::newRow("vi manual capped") << false << "rule-manual" << "Quên đồng phục"
                                          << "Ghi tay (quản lý tự nhập số lần) · tối đa 3 lần/kỳ" << "\u221230.000đ" << false;
        QTest::newRow("en manual capped") << true << "rule-manual" << "Quên đồng phục"
                                          << "Manual (manager records count) · max 3/period" << "\u221230.000đ" << false;
        QTest::newRow("en system bonus, no label") << true << "rule-system-bonus" << "Early leave" << "Early leave"
                                                   << "+20.000đ" << true;
        QTest::newRow("en empty label, other code") << true << "rule-unlabelled" << "Other (recorded manually)"
                                                    << "Manual (manager records count)" << "\u22120đ" << false;
    }
    void rowFaces()
    {
        QFETCH(bool, english);
        QFETCH(QString, which);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, amount);
        QFETCH(bool, green);
        RuleRowFace face;
        // The prefix of the name decides whether a tier or a rule is built, and the rest of it
        // picks the values, so every row goes through one of two functions.
        if (which.startsWith(u"tier")) {
            BonusTier tier = tierOf("t", which == u"tier-penalty" ? "PENALTY" : "BONUS");
            tier.minScore = which == u"tier-penalty" ? 2.5 : 4.5;
            tier.amount = which == u"tier-penalty" ? 100000 : 500000;
            // This text must not turn up anywhere: the title of a tier is made from its kind and
            // score, not from the stored label.
            tier.label = QStringLiteral("not shown");
            face = bonusTierRowFace(rulesTexts(english), tier);
        } else {
            ViolationRule rule = ruleOf("r", which == u"rule-system-bonus" ? "BONUS" : "PENALTY", which == u"rule-system-bonus");
            // EARLY_LEAVE comes without a label, so the title falls back to the label of the code.
            // OTHER is the code of the manual rules, and there a label of its own, when given,
            // becomes the title.
            rule.code = which == u"rule-system-bonus" ? QStringLiteral("EARLY_LEAVE") : QStringLiteral("OTHER");
            rule.label = which == u"rule-manual" ? QStringLiteral("Quên đồng phục") : QString();
            rule.amount = which == u"rule-manual" ? 30000 : which == u"rule-system-bonus" ? 20000 : 0;
            rule.maxPerPeriod = which == u"rule-manual" ? 3 : 0;
            face = violationRuleRowFace(rulesTexts(english), rule);
        }
        QCOMPARE(face.title, title);
        QCOMPARE(face.subtitle, subtitle);
        QCOMPARE(face.amountText, amount);
        QCOMPARE(face.amountColour, green ? rewardGreen : penaltyRed);
    }

    // Every check that turns a form's Save on or off, one table.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        // Both ends of the range from 0 to 5 are valid, and spaces around the number are ignored.
        // A comma is refused as decimal sign, and so is "1e0", which an ordinary number parser
        // would accept as 1.
        QTest::newRow("threshold 5") << "threshold" << "5" << true;
        QTest::newRow("threshold 0") << "threshold" << "0" << true;
        QTest::newRow("threshold with spaces") << "threshold" << " 2.5 " << true;
        QTest::newRow("threshold 5.1") << "threshold" << "5.1" << false;
        QTest::newRow("threshold -1") << "threshold" << "-1" << false;
        QTest::newRow("threshold comma") << "threshold" << "3,5" << false;
        QTest::newRow("threshold empty") << "threshold" << "" << false;
        QTest::newRow("threshold exponent") << "threshold" << "1e0" << false;
        // The limit of 255 applies to the text before trimming: 254 letters and two spaces make
        // 256 and fail. It counts characters, not bytes, since 255 times "ệ" passes although each
        // takes three bytes in UTF-8. A name of spaces alone counts as empty.
        QTest::newRow("name at the limit") << "name" << QString(255, u'a') << true;
        QTest::newRow("name one over") << "name" << QString(254, u'a') + QStringLiteral("  ") << false;
        QTest::newRow("name with marks at the limit") << "name" << QString(255, u'ệ') << true;
        QTest::newRow("name blank") << "name" << "   " << false;
        // Zero is a valid amount, and grouping dots are accepted, so "50.000" passes. At least one
        // digit is needed, which rules out "abc" and empty text.
        QTest::newRow("amount 0") << "amount" << "0" << true;
        QTest::newRow("amount grouped") << "amount" << "50.000" << true;
        QTest::newRow("amount no digit") << "amount" << "abc" << false;
        QTest::newRow("amount empty") << "amount" << "" << false;
        // The cap has to be a whole number that is not negative. Zero is allowed, and the row
        // faces above show it as no cap; an empty field is refused rather than taken as zero.
        QTest::newRow("max 0") << "max" << "0" << true;
        QTest::newRow("max with spaces") << "max" << " 3 " << true;
        QTest::newRow("max fraction") << "max" << "2.5" << false;
        QTest::newRow("max negative") << "max" << "-1" << false;
        QTest::newRow("max empty") << "max" << "" << false;
    }
    void saveChecks()
    {
        QFETCH(QString, check);
        QFETCH(QString, input);
        QFETCH(bool, valid);
        // The last branch takes the "max" rows, so a new kind of check needs a branch of its own
        // before it.
        if (check == u"threshold")
            QCOMPARE(readScoreThreshold(input).has_value(), valid);
        else if (check == u"name")
            QCOMPARE(isManualNameValid(input), valid);
        else if (check == u"amount")
            QCOMPARE(isRewardAmountValid(input), valid);
        else
            QCOMPARE(readWholeCount(input).has_value(), valid);
    }

    // The expected bodies are exact text, so they fix the order of the fields and the form of
    // numbers as well: a score of 4 has to be sent as 4.0. An id and a slot appear when the tier
    // has them and are left out for a new one. Labels of tiers and system rules are written in the
    // language of the texts passed in.
    void bodies_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("new tier, en") << true << "new-tier"
                                      << QByteArray(R"({"kind":"BONUS","label":"Score ≥ 4.0","min_score":4.0,)"
                                                    R"("amount":200000,"is_active":true})");
        QTest::newRow("new tier, vi") << false << "new-tier"
                                      << QByteArray(R"({"kind":"BONUS","label":"Điểm ≥ 4.0","min_score":4.0,)"
                                                    R"("amount":200000,"is_active":true})");
        QTest::newRow("edited tier keeps id and slot") << true << "edited-tier"
                                                       << QByteArray(R"({"id":"bt-1","kind":"PENALTY","label":"Score ≤ 0.0",)"
                                                                     R"("min_score":0.0,"amount":5000,"is_active":false,"slot":"LOW"})");
        QTest::newRow("new manual rule") << true << "new-rule"
                                         << QByteArray(R"({"kind":"PENALTY","code":"OTHER","label":"Uniform",)"
                                                       R"("amount":30000,"max_per_period":2,"is_active":true})");
        QTest::newRow("system rule, vi label") << false << "system-rule"
                                               << QByteArray(R"({"id":"vr-tre","kind":"PENALTY","code":"LATE","label":"Đi muộn",)"
                                                             R"("amount":25000,"max_per_period":0,"is_active":true})");
    }
    void bodies()
    {
        QFETCH(bool, english);
        QFETCH(QString, which);
        QFETCH(QByteArray, body);
        const AppLocalizations t = rulesTexts(english);
        QByteArray sent;
        if (which == u"new-tier") {
            // The amount is given as typed in the form: "200.000" has its grouping dots removed
            // and is sent as 200000.
            sent = newScoreTier(t, QStringLiteral("BONUS"), 4, QStringLiteral("200.000"), true).toJsonText();
        } else if (which == u"edited-tier") {
            BonusTier tier = tierOf("bt-1", "PENALTY");
            tier.slot = QStringLiteral("LOW");
            // A score of 0 and an inactive state are still written out in full, as 0.0 and false,
            // instead of being dropped as defaults.
            sent = editedTier(t, tier, 0, QStringLiteral("5.000"), false).toJsonText();
        } else if (which == u"new-rule") {
            // The spaces around the name are trimmed before it is sent, and the rule gets the code
            // OTHER although no code is passed.
            sent = newManualRule(QStringLiteral("PENALTY"), QStringLiteral("  Uniform "), QStringLiteral("30.000"), 2, true)
                       .toJsonText();
        } else {
            ViolationRule rule = ruleOf("vr-tre", "PENALTY", true);
            rule.code = QStringLiteral("LATE");
            rule.label = QStringLiteral("Late");
            // For a system rule the name argument has no effect. Its label is made anew from the
            // code, so the stored "Late" becomes "Đi muộn" with Vietnamese texts.
            sent = editedRule(t, rule, QStringLiteral("ignored"), QStringLiteral("25.000"), 0, true).toJsonText();
        }
        QCOMPARE(sent, body);
    }

    // The owner gets an empty set although emp-001 carries the owner's account id, so the role is
    // looked at before the ids. For a manager the match ignores case and surrounding spaces, as "
    // ACC-MANAGER-1 " still finds emp-002.
    void ownIdsFromTheSignedInUser_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QStringList>("own");
        QTest::newRow("owner") << "OWNER" << "acc-owner-1" << QStringList{};
        QTest::newRow("manager") << "MANAGER" << "acc-manager-1" << QStringList{"emp-002"};
        QTest::newRow("manager, other case") << "MANAGER" << " ACC-MANAGER-1 " << QStringList{"emp-002"};
    }
    void ownIdsFromTheSignedInUser()
    {
        QFETCH(QString, role);
        QFETCH(QString, userId);
        QFETCH(QStringList, own);
        QList<Employee> employees;
        // Each text is an employee id and a staff id. "emp-010:" still splits into two parts, the
        // second one empty, so at(1) is valid and gives an employee without an account.
        for (const char *pair : {"emp-001:acc-owner-1", "emp-002:acc-manager-1", "emp-010:"}) {
            const QStringList parts = QString::fromLatin1(pair).split(u':');
            Employee e;
            e.id = parts.at(0);
            e.staffId = parts.at(1);
            employees << e;
        }
        SignedInUser user = owner(userId, SampleStore::storeId());
        user.role = role;
        const QSet<QString> ids = ownEmployeeIds(employees, user);
        QCOMPARE(ids, QSet<QString>(own.begin(), own.end()));
        // With nobody signed in there is no account to match, so the result is empty whatever the
        // employees are.
        QVERIFY(ownEmployeeIds(employees, std::nullopt).isEmpty());
    }

    void writesAgainstTheStandIn()
    {
        // The sign-in comes first because the writes below act for the signed-in owner, and the
        // requests are made for that owner's store.
        signInSampleOwner(*f, *store);
        const std::shared_ptr<HrRepository> repository = f->container->read(hrRepositoryProvider);
        const QString storeId = SampleStore::storeId();
        BonusTier tier = newScoreTier(AppLocalizationsVi(), QStringLiteral("BONUS"), 3, QStringLiteral("10.000"), true);
        QCOMPARE(settle(statusOfWrite(putBonusTier(repository, storeId, tier))), 200);
        // Setting the field directly goes past the form check that would refuse 5.5, so the value
        // reaches the server, which answers 400.
        tier.minScore = 5.5;
        QCOMPARE(settle(statusOfWrite(putBonusTier(repository, storeId, tier))), 400);
        // An empty name makes a rule that the form check would also refuse. It is sent all the
        // same, to show that the write itself ends in 400.
        ViolationRule unnamed = newManualRule(QStringLiteral("BONUS"), QString(), QStringLiteral("1"), 0, true);
        QCOMPARE(settle(statusOfWrite(putViolationRule(repository, storeId, unnamed))), 400);
        // A system tier cannot be deleted and ends in 409, whereas the custom rule on the next
        // line can.
        QCOMPARE(settle(statusOfWrite(deleteBonusTier(*f->container, tierOf("bt-xuat-sac", "BONUS", true)))), 409);
        QCOMPARE(settle(statusOfWrite(deleteViolationRule(*f->container, ruleOf("vr-khen", "BONUS", false)))), 200);
        // No id names nothing: refused before anything goes out.
        const qsizetype before = f->server.requestsTo(QStringLiteral("DELETE"), hr(QStringLiteral("/bonus-tiers"))).size();
        // The -1 shows that std::invalid_argument was thrown, and the unchanged count on the next
        // line that no DELETE went out. The count is taken beforehand because the deletion of
        // bt-xuat-sac above may already be in the record.
        QCOMPARE(settle(statusOfWrite(deleteBonusTier(*f->container, tierOf("", "BONUS")))), -1);
        QCOMPARE(f->server.requestsTo(QStringLiteral("DELETE"), hr(QStringLiteral("/bonus-tiers"))).size(), before);
        ViolationCount count;
        count.employeeId = QStringLiteral("emp-003");
        count.ruleId = QStringLiteral("vr-dong-phuc");
        // The period is the month before the current one, so in December 2026 the id is
        // pp-2026-11. It is worked out from today's date because a fixed month would stop being
        // last month. Going back from a 31st still lands in the right month, as addMonths shortens
        // the day where needed.
        count.periodId = QStringLiteral("pp-") + QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM"));
        count.count = 2;
        // A count for last month's period is refused with 409, though the employee, the rule and
        // the number are all filled in.
        QCOMPARE(settle(statusOfWrite(putViolationCount(repository, storeId, count))), 409);
    }
};

// The moc include has to follow the class, since Q_OBJECT is declared in this .cpp file and not in
// a header.
QUOVEN_TEST(RewardPenaltyRulesTest)
#include "RewardPenaltyRulesTest.moc"
