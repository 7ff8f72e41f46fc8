/*
 * Tests the shared field look and the controls built on it: text and password fields, the combo
 * box, the type-ahead select and the search field. The look is first checked as a pure function of
 * disabled, error and interaction states, then through real widgets shown in a FieldHost window
 * that offers a second focus target. Error texts, the shake they start, focus and typed or pasted
 * text are followed from the input to the value, message or colour that results. Tests with
 * translated texts build a ProviderContainer on fake platform services, which has to outlive the
 * field using it.
 */
#include "ControlsSupport.h"
#include "ui/theme/Motion.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakePlatformServices.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/BoxedTextField.h"
#include "ui/FieldBox.h"
#include "ui/FieldFrame.h"
#include "ui/MotionController.h"
#include "ui/PasswordField.h"
#include "ui/PasswordRevealButton.h"
#include "ui/SearchField.h"
#include "ui/Shake.h"
#include "ui/TypeAheadSelect.h"
#include "ui/theme/Palette.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace quoven;

namespace {

// Puts the control above a plain line edit that tests focus in order to take the focus away from
// the control. The window owns both through its layout, so controls made with new need no delete.
// The stretch at the end keeps the control at its natural height.
struct FieldHost
{
    QWidget window;
    QLineEdit *other;

    explicit FieldHost(QWidget *control)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        other = new QLineEdit;
        layout->addWidget(other);
        layout->addStretch(1);
    }
};

}  // namespace

// The field look and the field controls built on it.
class FieldsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Forced on before each test, since the shake checks depend on it; a test may still switch
    // animations off for itself.
    void init() { overrideAnimationsDisabled(false); }
    void cleanup() { overrideAnimationsDisabled(std::nullopt); }

    void fieldDecoration_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("error");
        // The states travel through the table as a plain int and become InteractionStates again in
        // the test.
        QTest::addColumn<int>("states");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("halo");
        const int focused = int(InteractionState::focused);
        const int hovered = int(InteractionState::hovered);
        QTest::newRow("resting") << false << false << 0 << QColor(0xE4ECEA) << 1.0 << QColor(Qt::white) << QColor();
        QTest::newRow("hovered") << false << false << hovered << QColor(0x5D, 0x6F, 0x6A, 140) << 1.0
                                 << QColor(Qt::white) << QColor();
        QTest::newRow("focused") << false << false << focused << QColor(0x067A82) << 1.5 << QColor(Qt::white)
                                 << QColor(0x06, 0x7A, 0x82, 36);
        QTest::newRow("error, unfocused") << false << true << 0 << QColor(0xDD6B52) << 1.5 << QColor(Qt::white)
                                          << QColor(0xDD, 0x6B, 0x52, 36);
        // Focus changes nothing once there is an error: border, width and halo equal those of the
        // unfocused row above.
        QTest::newRow("error wins over focus") << false << true << focused << QColor(0xDD6B52) << 1.5
                                               << QColor(Qt::white) << QColor(0xDD, 0x6B, 0x52, 36);
        QTest::newRow("disabled") << true << false << 0 << QColor(0xE4ECEA) << 1.0 << QColor(0xEEF3F1) << QColor();
    }
    void fieldDecoration()
    {
        QFETCH(bool, disabled);
        QFETCH(bool, error);
        QFETCH(int, states);
        QFETCH(QColor, border);
        QFETCH(double, width);
        QFETCH(QColor, fill);
        QFETCH(QColor, halo);
        // The namespace is needed: inside this class the bare name finds the test function of the
        // same name, which hides the free one.
        const FieldDecoration d = quoven::fieldDecoration(disabled, error, InteractionStates::fromInt(states));
        QCOMPARE(d.borderColour, border);
        QCOMPARE(d.borderWidth, width);
        QCOMPARE(d.fill, fill);
        QCOMPARE(d.radius, 12.0);
        // A missing halo turns into an invalid QColor, which is what the table holds for rows
        // without one.
        QCOMPARE(d.halo.value_or(QColor()), halo);
    }

    void lengthCheckWhileTyping()
    {
        // Declared before the container, because the override keeps a reference to it. The host
        // comes last and so is destroyed first, taking the field away before the container it
        // uses.
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform, AppLocale(u"en")));
        AppTextField::Settings settings;
        settings.label = QStringLiteral("Name");
        settings.maxChars = 255;
        settings.container = &container;
        auto *field = new AppTextField(settings);
        FieldHost host(field);
        QVERIFY(test::showForInput(host.window));
        // 259 characters in the box but 255 once the spaces at both ends are left out, which is
        // exactly the limit and no error.
        field->setText(QStringLiteral("  ") + QString(255, u'a') + QStringLiteral("  "));
        QVERIFY(!field->shownError());
        QVERIFY(!field->box()->hasError());
        field->lineEdit()->setFocus();
        // Moves the cursor to the end without selecting, so that each Backspace removes a single
        // space.
        field->lineEdit()->end(false);
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        // With the trailing spaces gone, the b follows the 255 letters directly. The two leading
        // spaces still do not count, so the message says 256, not 258.
        QTest::keyClicks(field->lineEdit(), QStringLiteral("b"));
        QCOMPARE(field->shownError().value_or(QString()),
                 QStringLiteral("Too long: at most 255 characters (you have 256)."));
        QCOMPARE(field->frame()->messageLabel()->text(), *field->shownError());
        QVERIFY(field->box()->hasError());
        // The length check does not shake; the caller's error does.
        QVERIFY(!field->frame()->shakeDriver()->controller()->isRunning());
        // The language switches the message.
        [[maybe_unused]] auto task = setAppLocale(container, AppLocale(u"vi"));
        // The message follows the language without a further edit, with the same count and limit.
        QCOMPARE(field->shownError().value_or(QString()), QStringLiteral("Quá dài: tối đa 255 ký tự (đang có 256)."));
        // Removing the b brings the count back to 255, and the error goes away while typing,
        // without any call from the owner.
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!field->shownError());
    }

    void callerErrorIsPlainTextAndShakes()
    {
        auto *field = new AppTextField(AppTextField::Settings{});
        FieldHost host(field);
        QVERIFY(test::showForInput(host.window));
        const QString serverText = QStringLiteral("<b>Email</b> đã được dùng");
        field->setErrorText(serverText);
        QLabel *message = field->frame()->messageLabel();
        // The server's text is not ours, so its tags must show as plain characters instead of
        // being rendered.
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), serverText);
        QVERIFY(field->frame()->shakeDriver()->controller()->isRunning());
        // Error look with or without focus; clearing it brings the teal focus.
        QCOMPARE(field->box()->decoration().borderColour, QColor(0xDD6B52));
        field->lineEdit()->setFocus();
        // The box knows it has the focus, yet the border checked next stays in the error colour.
        QVERIFY(field->box()->isFocusedLook());
        QCOMPARE(field->box()->decoration().borderColour, QColor(0xDD6B52));
        // An empty optional takes the error away. The field still has the focus, so the focus
        // border and halo that the error covered appear at once.
        field->setErrorText(std::nullopt);
        QCOMPARE(field->box()->decoration().borderColour, QColor(0x067A82));
        QVERIFY(field->box()->decoration().halo.has_value());
        host.other->setFocus();
        QVERIFY(!field->box()->isFocusedLook());
    }

    void errorShakeFollowsNewTextsOnly()
    {
        ErrorShake shake(new QWidget);
        MotionController *c = shake.driver()->controller();
        shake.setTrigger(QStringLiteral("Sai"));
        QVERIFY(c->isRunning());
        // Setting the end value finishes the shake, so a controller found running later must have
        // been started by the next trigger.
        c->setValue(1.0);
        // The same text again is not a new error and must not shake.
        shake.setTrigger(QStringLiteral("Sai"));
        QVERIFY(!c->isRunning());
        // Clearing the error does not shake but makes the field forget the text, so the same "Sai"
        // counts as new in the next step.
        shake.setTrigger(std::nullopt);
        QVERIFY(!c->isRunning());
        shake.setTrigger(QStringLiteral("Sai"));
        QVERIFY(c->isRunning());
        c->setValue(1.0);
        overrideAnimationsDisabled(true);
        // A new text would shake, but with animations disabled the controller must not start.
        shake.setTrigger(QStringLiteral("Khác"));
        QVERIFY(!c->isRunning());

        ShakeOnChange counter(new QWidget);
        counter.setTrigger(QVariant());
        QVERIFY(!counter.driver()->controller()->isRunning());
        overrideAnimationsDisabled(false);
        // The change from no value to 1 counts as a change and shakes; setting 1 a second time
        // further down does not.
        counter.setTrigger(1);
        QVERIFY(counter.driver()->controller()->isRunning());
        counter.driver()->controller()->setValue(1.0);
        counter.setTrigger(1);
        QVERIFY(!counter.driver()->controller()->isRunning());
        QCOMPARE(shakeOffset(0.0), 0.0);
        // The offset is 0 at the start, 5 at one sixth of the way and 0 again at the end, so the
        // widget comes to rest where it was. The tolerance allows for floating-point rounding.
        QVERIFY(std::abs(shakeOffset(1.0 / 6.0) - 5.0) < 1e-9);
        QVERIFY(std::abs(shakeOffset(1.0)) < 1e-9);
    }

    void passwordRevealAndDisabledLook()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform, AppLocale(u"en")));
        PasswordField::Settings settings;
        settings.label = QStringLiteral("Password");
        settings.container = &container;
        auto *field = new PasswordField(settings);
        FieldHost host(field);
        QVERIFY(test::showForInput(host.window));
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        PasswordRevealButton *reveal = field->revealButton();
        QCOMPARE(reveal->objectName(), QStringLiteral("app-password-reveal"));
        QCOMPARE(reveal->toolTip(), QStringLiteral("Show password"));
        QTest::mouseClick(reveal, Qt::LeftButton);
        QVERIFY(field->isRevealed());
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(reveal->toolTip(), QStringLiteral("Hide password"));

        // Disabling the field takes the reveal button's action away as well but leaves the text as
        // it was, revealed or hidden.
        field->setFieldEnabled(false);
        QVERIFY(!reveal->hasAction());
        QVERIFY(!reveal->isEnabled());
        QCOMPARE(field->box()->decoration().fill, QColor(0xEEF3F1));
        QCOMPARE(field->lineEdit()->palette().color(QPalette::Disabled, QPalette::Text), QColor(0x5D6F6A));
        // The click goes to a disabled button, so the password stays revealed instead of being
        // hidden again.
        QTest::mouseClick(reveal, Qt::LeftButton);
        QVERIFY(field->isRevealed());  // unchanged

        // A new field starts hidden again.
        PasswordField again(settings);
        // Revealing belongs to the one widget and is not written back to the settings both fields
        // were made from.
        QVERIFY(!again.isRevealed());
    }

    // A disabled field fills its whole box with the disabled colour, its
    // text box included, in a window and inside a dialog card alike.
    void disabledFieldFillsItsWholeBox_data()
    {
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<bool>("boxed");
        QTest::newRow("window") << false << false;
        QTest::newRow("dialog") << true << false;
        QTest::newRow("boxed in dialog") << true << true;
    }
    void disabledFieldFillsItsWholeBox()
    {
        QFETCH(bool, inDialog);
        QFETCH(bool, boxed);
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform, AppLocale(u"vi")));
        AppTextField::Settings settings;
        settings.label = QStringLiteral("Đơn vị");
        settings.text = QStringLiteral("g");
        settings.enabled = false;
        settings.boxed = boxed;
        settings.container = &container;
        auto *field = new AppTextField(settings);
        // Owns the field through whichever parent is built below. Declared after the container, so
        // the field is gone before the container is.
        std::unique_ptr<QWidget> top;
        if (inDialog) {
            AppDialog::Settings card;
            card.title = QStringLiteral("Thêm định lượng");
            card.content = field;
            top = std::make_unique<AppDialog>(card);
        } else {
            top = std::make_unique<QWidget>();
            (new QVBoxLayout(top.get()))->addWidget(field);
        }
        top->resize(360, top->sizeHint().height() + 40);
        QVERIFY(test::showForInput(*top));
        const QColor fill = field->box()->decoration().fill;
        // Ties the reported fill to the palette first, so that the pixel check below cannot pass
        // on a wrong colour that is merely uniform.
        QCOMPARE(fill, palette::hoverFill);
        const QImage shot = top->grab().toImage();
        // Every pixel of the text box's row, beside the text, shows the fill.
        QLineEdit *edit = field->lineEdit();
        // The line edit's rectangle in the coordinates of the top widget, which are those of the
        // grabbed picture.
        const QRect inBox(edit->mapTo(top.get(), QPoint(0, 0)), edit->size());
        // Starts 8 px past the end of the text, so that the letter and its smoothed edges are not
        // taken for wrong pixels.
        const int textEnd = inBox.left() + edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
        int wrong = 0;
        QString first;
        for (int y = inBox.top(); y <= inBox.bottom(); ++y) {
            for (int x = std::max(textEnd, inBox.left()); x <= inBox.right(); ++x) {
                // The loop counts in logical pixels while the picture is in device pixels. At a
                // ratio of 2, point (10, 5) is read at (20, 10).
                const QColor seen = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
                if (seen.rgb() != fill.rgb()) {
                    // Keeps the first wrong pixel and counts the rest, so one message tells both
                    // where the fault starts and how large it is.
                    if (first.isEmpty())
                        first = QStringLiteral("%1 at %2,%3").arg(seen.name()).arg(x).arg(y);
                    ++wrong;
                }
            }
        }
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels off the fill, first %2").arg(wrong).arg(first)));
    }

    void boxedPasswordKeepsItsHeight()
    {
        PasswordField::Settings settings;
        settings.boxed = true;
        settings.fillColour = QColor(Qt::white);
        auto *field = new PasswordField(settings);
        FieldHost host(field);
        QVERIFY(test::showForInput(host.window));
        QVERIFY(field->box()->boxRect().height() >= 56);
        // The cast gives null if the setting did not produce the boxed variant, which the next
        // check catches before the pointer is used.
        auto *boxed = qobject_cast<BoxedFieldBox *>(field->box());
        QVERIFY(boxed && boxed->suffix());
        QVERIFY(!boxed->labelLabel()->isVisible());
        // The reveal button sits at the right, 6 px in from the box.
        const QRect suffix = boxed->suffix()->geometry();
        // QRect::right() is the last pixel inside, hence the + 1, while the box's right() is
        // already its outer edge. A suffix ending at pixel 343 in a box ending at 350 gives 350 -
        // 344 = 6.
        QCOMPARE(int(boxed->boxRect().right()) - (suffix.right() + 1), 6);
        field->setErrorText(QStringLiteral("Sai mật khẩu"));
        QCOMPARE(field->box()->decoration().borderColour, QColor(0xDD6B52));
    }

    void comboBoxWithoutCallbackIsDisabled()
    {
        AppComboBox::Settings settings;
        settings.items = {{1, QStringLiteral("Ca sáng")}, {2, QStringLiteral("Ca chiều")}};
        // Refers to the item's value, not its position: 2 belongs to the second entry, Ca chiều.
        settings.selected = 2;
        auto *combo = new AppComboBox(settings);
        FieldHost host(combo);
        QVERIFY(test::showForInput(host.window));
        QVERIFY(!combo->comboBox()->isEnabled());
        QVERIFY(combo->box()->isDisabledLook());
        QCOMPARE(combo->comboBox()->currentText(), QStringLiteral("Ca chiều"));

        QList<QVariant> chosen;
        // Supplying a callback is what enables the combo box; no other call is needed.
        combo->setOnChanged([&](const QVariant &v) { chosen << v; });
        QVERIFY(combo->comboBox()->isEnabled());
        combo->comboBox()->setFocus();
        // Moves from the second item to the first. The callback receives the item's value 1, not
        // its index 0.
        QTest::keyClick(combo->comboBox(), Qt::Key_Up);
        QCOMPARE(chosen, QList<QVariant>{1});
        QCOMPARE(combo->box()->height(), 44 + 6);
    }

    void typeAheadFiltersWithFolding()
    {
        TypeAheadSelect::Settings settings;
        settings.items = {{QStringLiteral("a"), QStringLiteral("Cà phê sữa")},
                          {QStringLiteral("b"), QStringLiteral("Trà đào")},
                          {QStringLiteral("c"), QStringLiteral("Bánh mì")}};
        settings.noMatchText = QStringLiteral("Không tìm thấy");
        settings.placeholder = QStringLiteral("Chọn món");
        TypeAheadSelect select(settings);
        // The query has no accents, yet it finds the accented label, and the original spelling is
        // what comes back.
        QCOMPARE(select.suggestionsFor(QStringLiteral("ca phe")), QStringList{QStringLiteral("Cà phê sữa")});
        // Case is ignored, đ matches d, and the match may lie inside the label, here in its second
        // word.
        QCOMPARE(select.suggestionsFor(QStringLiteral("DAO")), QStringList{QStringLiteral("Trà đào")});
        // A query of spaces counts as empty and offers all the items.
        QCOMPARE(select.suggestionsFor(QStringLiteral("   ")).size(), 3);
        QVERIFY(select.suggestionsFor(QStringLiteral("pizza")).isEmpty());
        // Nothing chosen: an empty box with the placeholder.
        QCOMPARE(select.lineEdit()->text(), QString());
        QCOMPARE(select.lineEdit()->placeholderText(), QStringLiteral("Chọn món"));
    }

    void typeAheadPutsBackTheChosenLabel()
    {
        TypeAheadSelect::Settings settings;
        settings.items = {{1, QStringLiteral("Quận 1")}, {3, QStringLiteral("Quận 3")}};
        settings.selected = 3;
        settings.noMatchText = QStringLiteral("Không tìm thấy");
        QList<QVariant> chosen;
        settings.onChanged = [&](const QVariant &v) { chosen << v; };
        auto *select = new TypeAheadSelect(settings);
        FieldHost host(select);
        QVERIFY(test::showForInput(host.window));
        QLineEdit *edit = select->lineEdit();
        // Moves the focus out first, so that the next step gives the box a real change of focus
        // whatever had it when the window opened.
        host.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->text(), QStringLiteral("Quận 3"));
        edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->text(), QString());  // cleared for a query
        // While the box is empty for the query, the chosen label stays readable as its
        // placeholder.
        QCOMPARE(edit->placeholderText(), QStringLiteral("Quận 3"));
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        QCOMPARE(edit->text(), QStringLiteral("xyz"));
        // Leaving with a query that matches nothing drops it and puts the chosen label back.
        host.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->text(), QStringLiteral("Quận 3"));

        // Escape also gives up the box and puts the label back.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("q"));
        QTest::keyClick(edit, Qt::Key_Escape);
        // Giving up the focus may take a turn of the event loop, so it is waited for; the label
        // must be back by then.
        QTRY_VERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("Quận 3"));

        // Choosing a suggestion.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QStringLiteral("quan 1"));
        QTRY_VERIFY(select->completer()->popup()->isVisible());
        // completionModel holds the filtered suggestions, so row 0 is the first match and not the
        // first item of the settings.
        const QModelIndex first = select->completer()->completionModel()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("Quận 1"));
        // Return takes the popup's current row, so one must be set before the key is sent. The key
        // goes to the popup, which has the keyboard while it is open.
        select->completer()->popup()->setCurrentIndex(first);
        QTest::keyClick(select->completer()->popup(), Qt::Key_Return);
        // A single entry also proves that the two abandoned queries, xyz and q, reported nothing.
        QCOMPARE(chosen, QList<QVariant>{1});
        QCOMPARE(select->selected(), QVariant(1));
        QCOMPARE(edit->text(), QStringLiteral("Quận 1"));
    }

    // A text pasted with the keyboard into a one-line field of the kit
    // lands on one line: line breaks inside it one space each run, those at
    // its ends gone, a tab a space; the field's own formatter still runs
    // after. A field of several lines keeps its line breaks.
    void aPasteLandsOnOneLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        const QString oneLine = QStringLiteral("Quán A chi nhánh 2");
        QTest::newRow("outlined text field") << QStringLiteral("outlined") << oneLine;
        QTest::newRow("boxed text field") << QStringLiteral("boxed") << oneLine;
        // The capitals show that the field's formatter still ran on the pasted text: chi nhánh
        // arrives as Chi Nhánh.
        QTest::newRow("text field that capitalises words") << QStringLiteral("capitalising")
                                                          << QStringLiteral("Quán A Chi Nhánh 2");
        QTest::newRow("password field") << QStringLiteral("password") << oneLine;
        QTest::newRow("type-ahead select") << QStringLiteral("type-ahead") << oneLine;
        QTest::newRow("search field") << QStringLiteral("search") << oneLine;
        // Keeps the inner line break, the tab and the break at the end; the \r\n of the clipboard
        // is read back as a plain \n.
        QTest::newRow("text field of three lines") << QStringLiteral("multi-line")
                                                   << QStringLiteral("Quán A\nchi nhánh\t2\n");
    }
    void aPasteLandsOnOneLine()
    {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QWidget *control = nullptr;
        QLineEdit *edit = nullptr;
        // Set for the plain text field alone. The code below takes the one-line edit whenever
        // there is one, so lines matters just when edit is null, as it must be for the field of
        // three lines.
        QPlainTextEdit *lines = nullptr;
        AppTextField::Settings text;
        text.boxed = field == u"boxed";
        if (field == u"capitalising")
            text.inputFormatters = {std::make_shared<WordCapitalInputFormatter>()};
        if (field == u"multi-line")
            text.maxLines = 3;
        if (field == u"password") {
            auto *password = new PasswordField();
            control = password;
            edit = password->lineEdit();
        } else if (field == u"type-ahead") {
            TypeAheadSelect::Settings select;
            select.items = {{1, QStringLiteral("Quận 1")}};
            select.noMatchText = QStringLiteral("Không tìm thấy");
            auto *typeAhead = new TypeAheadSelect(select);
            control = typeAhead;
            edit = typeAhead->lineEdit();
        } else if (field == u"search") {
            auto *search = new SearchField(SearchField::Settings{});
            control = search;
            edit = search->field()->lineEdit();
        } else {
            auto *plain = new AppTextField(text);
            control = plain;
            edit = plain->lineEdit();
            lines = plain->plainTextEdit();
        }
        FieldHost host(control);
        QVERIFY(test::showForInput(host.window));
        QWidget *box = edit ? static_cast<QWidget *>(edit) : lines;
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        // Holds each case at once: a Windows line break inside, a tab, and a break at the end. On
        // one line the first two become a space each and the last is dropped, which gives "Quán A
        // chi nhánh 2".
        QGuiApplication::clipboard()->setText(QStringLiteral("Quán A\r\nchi nhánh\t2\n"));
        // Sends the platform's paste keys to the box, so the text takes the same way through key
        // handling as a user's paste.
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(edit ? edit->text() : lines->toPlainText(), shown);
    }

    // Pasted inside what was typed, the text lands where the cursor was and
    // typing goes on right after it.
    void aPasteInsideTheTextKeepsTheCursorAfterIt()
    {
        auto *field = new AppTextField(AppTextField::Settings{});
        FieldHost host(field);
        QVERIFY(test::showForInput(host.window));
        QLineEdit *edit = field->lineEdit();
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("ab"));
        // Puts the cursor between a and b, so the paste has text on both sides.
        QTest::keyClick(edit, Qt::Key_Left);
        QGuiApplication::clipboard()->setText(QStringLiteral("X\r\nY\n"));
        QTest::keySequence(edit, QKeySequence::Paste);
        QTest::keyClicks(edit, QStringLiteral("Z"));
        // The paste becomes "X Y" and gives "aX Yb" with the cursor after the Y, where Z then
        // goes. A cursor thrown to the end of the text would give "aX YbZ" instead.
        QCOMPARE(edit->text(), QStringLiteral("aX YZb"));
    }
};

QUOVEN_TEST(FieldsTest)
#include "FieldsTest.moc"
