#pragma once

#include "ui/FieldBox.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

class FieldFrame;

// The boxed look of a field: the label inside the box above the text (11.5
// px, muted, at most two lines), an optional suffix at the right, at least
// 56 px tall.
class BoxedFieldBox : public FieldBox
{
    Q_OBJECT
public:
    explicit BoxedFieldBox(QWidget *field, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setSuffix(QWidget *suffix);
    QLabel *labelLabel() const { return m_label; }
    QWidget *suffix() const { return m_suffix; }

private:
    void refreshPadding();

    QLabel *m_label;
    QWidget *m_suffix = nullptr;
};

// A text box in the boxed look inside a FieldFrame (no label above it; the
// error or note under it, shaking on a new error).
class BoxedTextField : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        bool enabled = true;
        double radius = 12;
        std::optional<QColor> fill;
        QString label;
        std::optional<QString> errorText;
        std::optional<QString> noteText;
        QWidget *suffix = nullptr;
    };

    // Takes ownership of the text box.
    BoxedTextField(QWidget *textBox, Settings settings, QWidget *parent = nullptr);

    void setErrorText(const std::optional<QString> &error);
    void setNoteText(const std::optional<QString> &note);
    void setFieldEnabled(bool enabled);
    BoxedFieldBox *box() const { return m_box; }
    FieldFrame *frame() const { return m_frame; }

private:
    BoxedFieldBox *m_box;
    FieldFrame *m_frame;
};

}  // namespace quoven
