#pragma once

#include "core/texts/AppTexts.h"
#include "ui/Icons.h"
#include "ui/InputFormatters.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace quoven {

class BoxedTextField;
class FieldBox;
class FieldFrame;
class ProviderContainer;

struct AppTextFieldSettings
{
    QString label;
    QString placeholder;
    std::optional<AppIcon> prefixIcon;
    std::optional<QString> errorText;
    std::optional<QString> noteText;
    bool enabled = true;
    bool readOnly = false;
    int maxLines = 1;
    int minLines = 0;
    int maxLength = 0;  // hard limit of the box (0: none)
    int maxChars = 0;   // soft limit checked while typing (0: none)
    bool autofocus = false;
    QWidget *trailing = nullptr;
    QList<TextInputFormatterPtr> inputFormatters;
    bool boxed = false;
    double radius = 12;
    std::optional<QColor> fillColour;
    QString key;  // object name
    QString text;
    // Gives the length message its language (Vietnamese without one).
    ProviderContainer *container = nullptr;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
};

// The app's labelled text field: outlined (a FieldBox around a bare text
// box in a FieldFrame) or boxed (label inside the box). With maxChars it
// checks the length on every keystroke and shows the "too long" message
// unless the caller gives an error of its own.
class AppTextField : public QWidget
{
    Q_OBJECT
public:
    using Settings = AppTextFieldSettings;

    explicit AppTextField(Settings settings = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setErrorText(const std::optional<QString> &error);
    void setNoteText(const std::optional<QString> &note);
    // A new label (a language switch), the text typed kept.
    void setLabel(const QString &label);
    void setFieldEnabled(bool enabled);
    bool isFieldEnabled() const { return m_settings.enabled; }

    // The error under the field now: the caller's, else the length check's.
    std::optional<QString> shownError() const { return m_shownError; }
    QWidget *editor() const { return m_editor; }
    QLineEdit *lineEdit() const;
    QPlainTextEdit *plainTextEdit() const;
    FieldFrame *frame() const { return m_frame; }
    FieldBox *box() const { return m_box; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void submitted(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void refreshError();
    void applyEnabled();

    Settings m_settings;
    AppLocalizations m_texts = AppLocalizationsVi();
    std::optional<QString> m_shownError;
    QWidget *m_editor = nullptr;
    FieldBox *m_box = nullptr;
    FieldFrame *m_frame = nullptr;
    BoxedTextField *m_boxed = nullptr;
    bool m_focusedOnce = false;
};

}  // namespace quoven
