/*
 * Checks how a stored department choice is settled against lists that are loaded, loading or
 * failed, which default names are still suggested, how labels read in Vietnamese and English, and
 * when a position form is valid. Three of the tests are tables: Qt Test runs the slot ending in
 * _data to build the rows, then calls its partner once per row. The helpers in the unnamed
 * namespace put the lists into the states those rows need. The tests share only constants, so none
 * depends on another having run.
 */
#include "staff/Organisation.h"
#include "support/TestRegistry.h"

#include "core/texts/AppTexts.h"

#include <QTest>

using namespace quoven;

namespace {

using Departments = AsyncValue<QList<Department>>;
using Positions = AsyncValue<QList<Position>>;

// The id doubles as the name, so a row can be read from its ids alone.
Department dep(const char *id)
{
    return Department{QString::fromLatin1(id), QString::fromLatin1(id), 0};
}

// Passing "" as the department makes a position that belongs to none; fields not set here keep
// their defaults.
Position pos(const char *id, const char *department)
{
    Position position;
    position.id = QString::fromLatin1(id);
    position.name = position.id;
    position.departmentId = QString::fromLatin1(department);
    return position;
}

// Callers must name T, as in loaded<Department>({...}), because a braced list gives the compiler
// nothing to deduce it from.
template<class T>
AsyncValue<QList<T>> loaded(QList<T> list)
{
    AsyncValue<QList<T>> value;
    value.value = std::move(list);
    // A default-built value stands for a list still loading, as in the rows that pass
    // Departments{}, so a finished one has to clear the flag.
    value.isLoading = false;
    return value;
}

// Loading has ended with an error and no list. Only the presence of the error matters to the rows;
// the message is not compared.
template<class T>
AsyncValue<QList<T>> failed()
{
    AsyncValue<QList<T>> value;
    value.error = std::make_exception_ptr(std::runtime_error("down"));
    value.isLoading = false;
    return value;
}

const QString star = QStringLiteral("*");
// No choice at all, unlike noDepartment, which is a choice that holds an empty id and so compares
// unequal to this.
const DepartmentChoice none = std::nullopt;
const DepartmentChoice noDepartment = QString("");

}  // namespace

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, so each custom column
// type is declared here, outside any namespace as the macro requires.
Q_DECLARE_METATYPE(DepartmentChoice)
Q_DECLARE_METATYPE(Departments)
Q_DECLARE_METATYPE(Positions)

// What the organisation page computes from the stored choice and the lists,
// and its texts in both languages.
class OrganisationRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first three columns are the inputs, the last three the expected selection.
    void selectionAgainstListStates_data()
    {
        QTest::addColumn<DepartmentChoice>("stored");
        QTest::addColumn<Departments>("departments");
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<DepartmentChoice>("shown");
        QTest::addColumn<DepartmentChoice>("filter");
        QTest::addColumn<bool>("clear");
        const Departments two = loaded<Department>({dep("d1"), dep("d2")});
        const Positions placed = loaded<Position>({pos("p1", "d1"), pos("p2", "d2")});
        const Positions oneLoose = loaded<Position>({pos("p1", "d1"), pos("p2", "")});
        // Here p2 names a department that is in neither d1 nor d2.
        const Positions strayDepartment = loaded<Position>({pos("p1", "d1"), pos("p2", "gone")});
        QTest::newRow("nothing stored") << none << two << placed << none << none << false;
        QTest::newRow("known department") << DepartmentChoice(QStringLiteral("d2")) << two << placed << DepartmentChoice(QStringLiteral("d2"))
                                          << DepartmentChoice(QStringLiteral("d2")) << false;
        // The list has finished loading with d1 and d2 only, so d9 is known to be gone and the
        // stored choice may be dropped.
        QTest::newRow("deleted department is cleared")
            << DepartmentChoice(QStringLiteral("d9")) << two << placed << none << none << true;
        // Same stored id as above, but an unfinished list cannot prove that d9 is missing, so
        // nothing is cleared.
        QTest::newRow("id kept while departments load")
            << DepartmentChoice(QStringLiteral("d9")) << Departments{} << placed << DepartmentChoice(QStringLiteral("d9"))
            << DepartmentChoice(QStringLiteral("d9")) << false;
        // Shown and filter part ways here: no department is highlighted, the filter is the star,
        // and the stored d1 survives the failure.
        QTest::newRow("failed departments show all, keep the choice")
            << DepartmentChoice(QStringLiteral("d1")) << failed<Department>() << placed << none << DepartmentChoice(star) << false;
        // Nothing is stored, as in the first row, yet a loaded empty list turns the filter from
        // none into the star.
        QTest::newRow("empty departments show all")
            << none << loaded<Department>({}) << placed << none << DepartmentChoice(star) << false;
        QTest::newRow("no department kept while positions load")
            << noDepartment << two << Positions{} << noDepartment << noDepartment << false;
        QTest::newRow("no department kept with a loose position")
            << noDepartment << two << oneLoose << noDepartment << noDepartment << false;
        // "gone" is not among the loaded departments, so p2 counts as loose and the choice still
        // has something to show.
        QTest::newRow("unknown department counts as none")
            << noDepartment << two << strayDepartment << noDepartment << noDepartment << false;
        QTest::newRow("no department cleared once all are placed")
            << noDepartment << two << placed << none << none << true;
        // Same positions as in the "unknown department" row, but without loaded departments "gone"
        // cannot be called unknown. Neither position has an empty id, so the choice is cleared.
        QTest::newRow("unloaded departments judge only empty ids")
            << noDepartment << Departments{} << strayDepartment << none << none << true;
    }
    void selectionAgainstListStates()
    {
        // Names and types must match the columns added in the _data slot, or the fetch fails at
        // run time.
        QFETCH(DepartmentChoice, stored);
        QFETCH(Departments, departments);
        QFETCH(Positions, positions);
        QFETCH(DepartmentChoice, shown);
        QFETCH(DepartmentChoice, filter);
        QFETCH(bool, clear);
        const OrganisationSelection selection = organisationSelectionOf(stored, departments, positions);
        QCOMPARE(selection.shown, shown);
        QCOMPARE(selection.positionsFilter, filter);
        QCOMPARE(selection.clearStored, clear);
    }

    void suggestionsSkipWhatTheStoreHas_data()
    {
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("left");
        // Matching ignores case and outer blanks; the other five defaults stay in their order.
        QTest::newRow("lower case with blanks hides")
            << defaultDepartmentNames() << QStringList{QString::fromUtf8("  phục vụ ")}
            << QStringList{QString::fromUtf8("Bếp"), QString::fromUtf8("Pha chế"), QString::fromUtf8("Thu ngân"),
                           QStringLiteral("Kho"), QString::fromUtf8("Quản lý")};
        // Vietnamese marks tell names apart, so the unmarked spelling leaves the suggestion in
        // place.
        QTest::newRow("without the marks does not hide")
            << QStringList{QString::fromUtf8("Phục vụ")} << QStringList{QStringLiteral("Phuc vu")}
            << QStringList{QString::fromUtf8("Phục vụ")};
        // "ụ" typed as u + combining dot below + hook: the same name in NFD.
        QTest::newRow("decomposed form hides")
            << QStringList{QString::fromUtf8("Phục vụ")}
            << QStringList{QString::fromUtf8("Phục vụ").normalized(QString::NormalizationForm_D)} << QStringList{};
        QTest::newRow("all six present") << defaultDepartmentNames() << defaultDepartmentNames() << QStringList{};
    }
    void suggestionsSkipWhatTheStoreHas()
    {
        QFETCH(QStringList, defaults);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, left);
        // List comparison also checks the order of what is left.
        QCOMPARE(suggestedDefaultNames(defaults, existing), left);
    }

    void countsSubtitlesAndPayInBothLanguages()
    {
        const AppLocalizations vi = AppLocalizationsVi();
        const AppLocalizations en = AppLocalizationsEn();
        QCOMPARE(departmentSubtitle(vi, 1, 4), QString::fromUtf8("1 vị trí · 4 nhân viên"));
        QCOMPARE(departmentSubtitle(en, 1, 4), QStringLiteral("1 position · 4 staff"));
        // In English only 1 takes the singular; 0 reads as a plural.
        QCOMPARE(departmentSubtitle(en, 0, 0), QStringLiteral("0 positions · 0 staff"));
        QCOMPARE(departmentSubtitle(en, 3, 2), QStringLiteral("3 positions · 2 staff"));
        // An absent position count drops that part and its separator, whereas a count of 0 is
        // printed.
        QCOMPARE(departmentSubtitle(vi, std::nullopt, 5), QString::fromUtf8("5 nhân viên"));
        QCOMPARE(positionPayLabel(vi, 25000, QStringLiteral("SHIFT")), QString::fromUtf8("25.000đ/ca"));
        // The amount keeps dots between thousands in English too; only the unit is translated.
        QCOMPARE(positionPayLabel(en, 9000000, QStringLiteral("MONTH")), QString::fromUtf8("9.000.000đ/month"));
        // Without a pay mode the label falls back to the hourly unit.
        QCOMPARE(positionPayLabel(vi, 27000, std::nullopt), QString::fromUtf8("27.000đ/giờ"));
        QCOMPARE(positionPayLabel(en, 450000, QStringLiteral("DAY")), QString::fromUtf8("450.000đ/day"));
        QCOMPARE(payRateFieldLabel(vi, QStringLiteral("DAY")), QString::fromUtf8("Đơn giá (đồng/ngày công)"));
        QCOMPARE(payRateFieldLabel(en, QStringLiteral("MONTH")), QString::fromUtf8("Monthly salary (đ)"));
        // An unrecognised mode also falls back to the hourly wording.
        QCOMPARE(payRateFieldLabel(en, QStringLiteral("ODD")), QString::fromUtf8("Rate (đ per hour)"));
        QCOMPARE(requiresPermissionTooltip(vi, QStringLiteral("hr.write")),
                 QString::fromUtf8("Cần quyền \"Thêm/sửa hồ sơ & lương\""));
        QCOMPARE(requiresPermissionTooltip(en, QStringLiteral("hr.write")),
                 QStringLiteral("Requires the \"Add/edit HR records & salary\" permission"));
    }

    // Rate and overtime are passed as the text typed, and an empty mode means no pay is set.
    void positionFormChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("ot");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blanks only") << QStringLiteral("   ") << QString() << QString() << QString() << false;
        QTest::newRow("no pay") << QStringLiteral(" Thu ngân ") << QString() << QString() << QString() << true;
        // 257 characters as typed, 255 once trimmed: the longest name accepted, since the next row
        // fails with 256.
        QTest::newRow("255 after trimming") << (QStringLiteral(" ") + QString(255, u'a') + QStringLiteral(" "))
                                            << QString() << QString() << QString() << true;
        QTest::newRow("256") << QString(256, u'a') << QString() << QString() << QString() << false;
        QTest::newRow("mode without rate") << QStringLiteral("A") << QStringLiteral("HOUR") << QString() << QString()
                                           << false;
        // Once a mode is chosen the rate must be above zero, while overtime may be empty or 0, as
        // the last two rows show.
        QTest::newRow("rate of 0") << QStringLiteral("A") << QStringLiteral("HOUR") << QStringLiteral("0") << QString()
                                   << false;
        QTest::newRow("rate, empty overtime") << QStringLiteral("A") << QStringLiteral("SHIFT")
                                              << QStringLiteral("25.000") << QString() << true;
        QTest::newRow("rate and overtime 0") << QStringLiteral("A") << QStringLiteral("DAY")
                                             << QStringLiteral("450.000") << QStringLiteral("0") << true;
    }
    void positionFormChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mode);
        QFETCH(QString, rate);
        QFETCH(QString, ot);
        QFETCH(bool, valid);
        QCOMPARE(isPositionFormValid(name, mode, rate, ot), valid);
    }
};

// The .moc include below must follow the class: a Q_OBJECT class defined in a source file gets its
// meta-object code from there, and linking fails without it.
QUOVEN_TEST(OrganisationRulesTest)
#include "OrganisationRulesTest.moc"
