#include "staff/EmployeeEditRules.h"
#include "staff/EmployeeFileRules.h"
#include "staff/ui/EmployeeContractsTab.h"
#include "support/TestRegistry.h"
#include "support/VirtualClock.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "ui/StatusChip.h"
#include "ui/Validators.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <memory>

using namespace quoven;
using namespace quoven::test;

namespace {

// Wraps the failure as an exception_ptr because the functions under test take a caught exception
// and have to find the HttpFailure inside it.
std::exception_ptr replyFailure(int status, const QJsonValue &body)
{
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.json = body;
    return std::make_exception_ptr(failure);
}

// Puts the fields under an "error" key, the nesting in which the code and the employee id are
// looked for. Rows that test another shape build their body by hand.
QJsonObject errorBody(const QJsonObject &inner)
{
    return QJsonObject{{QStringLiteral("error"), inner}};
}

}  // namespace

// The rules of the employee file and the edit form that need no widget:
// days to a date, labels, request bodies, the form's error reading.
class EmployeeFileRulesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;

private Q_SLOTS:
    void init()
    {
        clock = std::make_unique<VirtualClock>();
        // 23:30 on 10 March in Ho Chi Minh City (the suite pins TZ): the
        // local day, not the UTC one, is "today".
        clock->setNow(QDateTime(QDate(2026, 3, 10), QTime(16, 30), Qt::UTC));
        clock->install();
    }
    void cleanup() { clock.reset(); }

    void daysUntilDateCountsLocalDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days");  // -999: none
        QTest::newRow("today") << "2026-03-10" << 0;
        QTest::newRow("tomorrow") << "2026-03-11" << 1;
        QTest::newRow("yesterday") << "2026-03-09" << -1;
        // March has 21 days left after the 10th, and 10 days of April make 31.
        QTest::newRow("in 31 days") << "2026-04-10" << 31;
        // 15:00 UTC is 22:00 in the local zone, still 10 March, so the count is 0. A text with a
        // time is placed on its local day before the days are counted.
        QTest::newRow("a moment later today, local") << "2026-03-10T15:00:00Z" << 0;
        QTest::newRow("spaces around") << " 2026-03-12 " << 2;
        QTest::newRow("empty") << "" << -999;
        // A date written with the day first gives no result. It is not guessed at, since 12/03
        // could be read as two different days.
        QTest::newRow("unreadable") << "12/03/2026" << -999;
    }
    void daysUntilDateCountsLocalDays()
    {
        QFETCH(QString, text);
        QFETCH(int, days);
        const std::optional<int> got = daysUntilDate(text);
        QCOMPARE(got.value_or(-999), days);
    }

    // The rows sit on both sides of the change: -1 is already expired, while 0 still counts as
    // expiring soon, so a contract holds through its last day. The furthest day tested as "soon"
    // is 30.
    void expiryChipAroundToday_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("ended yesterday") << -1 << "Expired" << int(ChipTone::destructive);
        QTest::newRow("ends today") << 0 << "Expiring soon" << int(ChipTone::warning);
        QTest::newRow("ends in 30") << 30 << "Expiring soon" << int(ChipTone::warning);
    }
    void expiryChipAroundToday()
    {
        QFETCH(int, days);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // The caller owns the chip it gets back, and the unique_ptr deletes it.
        std::unique_ptr<StatusChip> chip(contractExpiryChip(days, AppLocalizationsEn()));
        QCOMPARE(chip->text(), text);
        QCOMPARE(int(chip->tone()), tone);
        std::unique_ptr<StatusChip> vi(contractExpiryChip(days, AppLocalizationsVi()));
        QCOMPARE(vi->text(), days < 0 ? QStringLiteral("Đã hết hạn") : QStringLiteral("Sắp hết hạn"));
    }

    void labelsInBothLanguages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("fixed term") << "contract" << "FIXED_TERM" << "Xác định thời hạn" << "Fixed term";
        QTest::newRow("seasonal") << "contract" << "SEASONAL" << "Thời vụ" << "Seasonal";
        // A code the app does not know still gets a label: contract types fall back to Probation,
        // pay bases to Per shift and papers to Other. The first two match the PROBATION and SHIFT
        // that an untouched contract form sends.
        QTest::newRow("unknown contract") << "contract" << "LIFETIME" << "Thử việc" << "Probation";
        QTest::newRow("monthly") << "basis" << "MONTHLY" << "Theo tháng" << "Monthly";
        QTest::newRow("unknown basis") << "basis" << "DAY" << "Theo ca" << "Per shift";
        QTest::newRow("health") << "paper" << "HEALTH" << "Giấy khám sức khoẻ" << "Health check";
        QTest::newRow("unknown paper") << "paper" << "LICENSE" << "Khác" << "Other";
    }
    void labelsInBothLanguages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // The kind column picks the function. A kind other than "contract" or "basis" goes to the
        // paper labels, so a misspelt kind in a row would be tested against those.
        const auto label = [&](const AppLocalizations &t) {
            if (kind == u"contract")
                return contractTypeLabel(code, t);
            if (kind == u"basis")
                return payBasisLabel(code, t);
            return documentTypeLabel(code, t);
        };
        QCOMPARE(label(AppLocalizationsVi()), vi);
        QCOMPARE(label(AppLocalizationsEn()), en);
    }

    // Bodies are compared byte for byte, so the order of the keys matters as much as their values.
    // Fields left blank are sent as empty strings and not left out, and dates go out as year,
    // month, day.
    void contractBodies_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("untouched") << false
                                   << QByteArray("{\"contract_no\":\"\",\"type\":\"PROBATION\",\"salary_type\":\"SHIFT\","
                                                 "\"base_salary\":0,\"start_date\":\"2026-03-10\",\"end_date\":\"\","
                                                 "\"file_url\":\"\",\"status\":\"ACTIVE\",\"signed_at\":\"\",\"note\":\"\"}");
        QTest::newRow("filled") << true
                                << QByteArray("{\"contract_no\":\"HĐ-01\",\"type\":\"FIXED_TERM\",\"salary_type\":\"MONTHLY\","
                                              "\"base_salary\":12500000,\"start_date\":\"2026-04-01\",\"end_date\":"
                                              "\"2027-03-31\",\"file_url\":\"\",\"status\":\"ACTIVE\",\"signed_at\":\"\","
                                              "\"note\":\"gia hạn\"}");
    }
    void contractBodies()
    {
        QFETCH(bool, filled);
        QFETCH(QByteArray, body);
        NewContractInput input;
        // The untouched case sets nothing but the start date, so PROBATION, SHIFT, a salary of 0
        // and ACTIVE in the expected body all come from defaults.
        input.startDate = QDate(2026, 3, 10);
        if (filled) {
            input.contractNo = QStringLiteral("  HĐ-01 ");
            input.type = QStringLiteral("FIXED_TERM");
            input.salaryType = QStringLiteral("MONTHLY");
            // The dots are thousands separators and not decimal points: "12.500.000" has to become
            // the whole number 12500000.
            input.baseSalaryText = QStringLiteral("12.500.000");
            input.startDate = QDate(2026, 4, 1);
            input.endDate = QDate(2027, 3, 31);
            input.note = QStringLiteral(" gia hạn ");
        }
        // Covers both steps, from typed input to contract and from contract to JSON. The spaces
        // typed around the number and the note must be gone by the end.
        QCOMPARE(contractToJson(newContractOf(input)), body);
    }

    // The title loses the spaces around it, and file_url is still sent, as an empty string,
    // although no file is given.
    void documentBodyKeepsNoFile()
    {
        QCOMPARE(documentCreateBody(QStringLiteral("DEGREE"), QStringLiteral("  Bằng  "), QString(), QString()),
                 QByteArray("{\"type\":\"DEGREE\",\"title\":\"Bằng\",\"file_url\":\"\",\"issued_date\":\"\","
                            "\"expires_at\":\"\"}"));
    }

    void duplicateEmployeeIdOfReadsOnlyA409_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("id");  // "": none
        // Shared by the first two rows, so the status is all that differs between them: 409 yields
        // emp-004 and 400 yields nothing.
        const QJsonObject named = errorBody({{QStringLiteral("code"), QStringLiteral("DUPLICATE")},
                                             {QStringLiteral("employee_id"), QStringLiteral("emp-004")}});
        QTest::newRow("409 naming the holder") << 409 << QJsonValue(named) << "emp-004";
        QTest::newRow("400 naming one") << 400 << QJsonValue(named) << "";
        // From here on the status is right and the body is not. The id must be text, must not be
        // empty and must sit inside an "error" object; the reader has to give nothing for the
        // other shapes without failing on them.
        QTest::newRow("409 empty id") << 409 << QJsonValue(errorBody({{QStringLiteral("employee_id"), QString()}})) << "";
        QTest::newRow("409 id not text") << 409 << QJsonValue(errorBody({{QStringLiteral("employee_id"), 4}})) << "";
        QTest::newRow("409 error as text")
            << 409 << QJsonValue(QJsonObject{{QStringLiteral("error"), QStringLiteral("DUPLICATE")}}) << "";
        QTest::newRow("409 id at the top")
            << 409 << QJsonValue(QJsonObject{{QStringLiteral("employee_id"), QStringLiteral("emp-004")}}) << "";
    }
    void duplicateEmployeeIdOfReadsOnlyA409()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, id);
        QCOMPARE(duplicateEmployeeIdOf(replyFailure(status, body)).value_or(QString()), id);
    }

    void formErrorMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("already works here") << 409 << "ALREADY_WORKS_HERE"
                                            << "This person already works at your store. Find them in your staff list.";
        // This code is recognised under a 400, a status that otherwise leads to the general
        // sentence, so the code has to be looked at before the status.
        QTest::newRow("former staff, any status")
            << 400 << "FORMER_STAFF_USE_INVITE"
            << "This person used to work at your store and their old job has not been deleted yet, so they cannot be "
               "added again here. Send them an invite code to scan into your store.";
        // "<friendly>" is a mark, not a text: the expected sentence is then taken from
        // friendlyError, so a change of wording there does not break these rows. It applies to 403
        // and 409 with a code the form has no sentence for.
        QTest::newRow("403 other code") << 403 << "FORBIDDEN" << "<friendly>";
        QTest::newRow("409 other code") << 409 << "DUPLICATE_NATIONAL_ID" << "<friendly>";
        QTest::newRow("400 other code") << 400 << "VALIDATION_ERROR" << "Something went wrong";
        QTest::newRow("500") << 500 << "INTERNAL" << "Something went wrong";
        QTest::newRow("no reply") << 0 << "" << "Something went wrong";
    }
    void formErrorMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const AppLocalizationsEn en;
        std::exception_ptr error;
        // A status of 0 builds a connection failure with no reply at all, so there is no body from
        // which a code could be read.
        if (status == 0) {
            HttpFailure failure;
            failure.kind = HttpFailureKind::connectionError;
            error = std::make_exception_ptr(failure);
        } else {
            error = replyFailure(status, errorBody({{QStringLiteral("code"), code}}));
        }
        const QString expected = message == u"<friendly>" ? friendlyError(error, en) : message;
        QCOMPARE(employeeFormErrorMessage(error, en), expected);
        // An exception that is not an HttpFailure must also end in the general sentence. It does
        // not depend on the row and is simply repeated with each one.
        QCOMPARE(employeeFormErrorMessage(std::make_exception_ptr(std::runtime_error("x")), en),
                 QStringLiteral("Something went wrong"));
    }

    // -1 means that no number was given, for blank text as well as for letters. Zero is a real
    // choice of no grace minutes and has to stay distinct from it.
    void lateGraceFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("spaces") << "   " << qint64(-1);
        QTest::newRow("ten") << " 10 " << qint64(10);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(-1);
    }
    void lateGraceFromText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        QCOMPARE(lateGraceMinutesFromText(text), minutes);
    }

    void lengthCheckOrder_data()
    {
        QTest::addColumn<int>("phone");
        QTest::addColumn<int>("note");
        QTest::addColumn<QString>("message");
        // Both values sit exactly on their limits and pass. The test puts two spaces on each side
        // of the note, so its raw length is 2004, yet it counts as 2000.
        QTest::newRow("all fit") << 32 << 2000 << "";
        QTest::newRow("note too long") << 32 << 2001 << "Too long: at most 2000 characters (you have 2001).";
        // Both fields are one character over, and a single message comes back. The phone wins
        // because it stands before the note in the list of fields.
        QTest::newRow("phone before note") << 33 << 2001 << "Too long: at most 32 characters (you have 33).";
    }
    void lengthCheckOrder()
    {
        QFETCH(int, phone);
        QFETCH(int, note);
        QFETCH(QString, message);
        Employee draft;
        draft.fullName = QStringLiteral("An");
        draft.phone = QString(phone, u'9');
        // Spaces around do not count.
        draft.note = QStringLiteral("  ") + QString(note, u'x') + QStringLiteral("  ");
        QCOMPARE(firstTooLongError(AppLocalizationsEn(), employeeFormLengthFields(draft)).value_or(QString()), message);
    }

    // The text must be exactly ten characters once trimmed and must also name a real day.
    // "2026-2-28" has nine and fails on length, while 30 February has ten and fails on the
    // calendar.
    void parseDateOnlyTakesTenCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << " 2026-02-28 " << QDate(2026, 2, 28);
        QTest::newRow("no such day") << "2026-02-30" << QDate();
        QTest::newRow("short") << "2026-2-28" << QDate();
        // Refused here, although daysUntilDate accepts a text with a time: this reader takes plain
        // dates only.
        QTest::newRow("with time") << "2026-02-28T00:00" << QDate();
    }
    void parseDateOnlyTakesTenCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseDateOnly(text).value_or(QDate()), date);
    }

    // An empty department on either side means no restriction: a position without one fits
    // everywhere, and every position fits while no department is chosen. When both are set they
    // must be equal.
    void positionsFollowTheDepartment()
    {
        Position own;
        own.departmentId = QStringLiteral("dep-bep");
        Position anywhere;
        QVERIFY(positionAllowedIn(own, QStringLiteral("dep-bep")));
        QVERIFY(!positionAllowedIn(own, QStringLiteral("dep-pha-che")));
        QVERIFY(positionAllowedIn(own, QString()));
        QVERIFY(positionAllowedIn(anywhere, QStringLiteral("dep-pha-che")));
        // The form can be saved once the name has something left after trimming, so spaces alone
        // do not count as a name.
        QVERIFY(!canSaveEmployeeForm(QStringLiteral("   ")));
        QVERIFY(canSaveEmployeeForm(QStringLiteral(" An ")));
    }
};

QUOVEN_TEST(EmployeeFileRulesTest)
#include "EmployeeFileRulesTest.moc"
