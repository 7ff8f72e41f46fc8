#pragma once

#include "core/enums/CoreEnums.h"
#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QVariantAnimation;

namespace quoven {

class ProviderContainer;
class SecondaryButton;

// The preview of a store image: a rounded rectangle (or a circle) as wide
// as the basis times the aspect ratio allows, showing a progress ring while
// busy, else the picture, a broken-picture sign when it failed to load, or
// the placeholder (an image sign without one).
class StoreImagePreview : public QWidget
{
    Q_OBJECT
public:
    enum class Content { busy, image, broken, placeholder, icon };

    StoreImagePreview(double basis, double aspectRatio, bool circular, QWidget *parent = nullptr);

    void setBusy(bool busy);
    void setImage(const QImage &image);
    void setBroken();
    void clearImage();
    // Takes ownership.
    void setPlaceholder(QWidget *placeholder);

    Content content() const;
    // Where the shape is drawn inside the widget.
    QRectF shapeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePlaceholder();
    void syncSpinner();

    double m_basis;
    double m_aspect;
    bool m_circular;
    bool m_busy = false;
    bool m_broken = false;
    QImage m_image;
    QPointer<QWidget> m_placeholder;
    QVariantAnimation *m_spin = nullptr;
    double m_angle = 0;
};

// The form field of a store image (logo, staff photo, menu picture, event
// banner): shows the current image, picks a new one from the PC's files,
// shrinks it on a background worker, uploads it to the store's uploads for
// its kind and reports the new address; or removes the image (reported as
// "", nothing is sent). A failed attempt leaves the image as it was and shows
// why under the buttons until the next attempt.
class StoreImageField : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::optional<QString> imageUrl;
        std::function<void(const QString &)> onChanged;
        std::function<void(bool)> onBusyChanged;
        QString storeId;
        StoreImageKind kind = StoreImageKind::menu;
        std::optional<QString> label;  // "Hình ảnh" / "Image" when none
        std::optional<QString> hint;
        QWidget *placeholder = nullptr;  // owned by the field
        std::optional<double> previewSize;  // 180 when none
        bool circular = false;
        int maxSide = 1600;
        double aspectRatio = 1.0;
    };

    StoreImageField(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    // The owner's new configuration of the address: taken when it differs
    // from the previous one and from what the field holds now.
    void setImageUrl(const std::optional<QString> &imageUrl);
    // The address the field holds, trimmed.
    QString currentUrl() const { return m_url.trimmed(); }
    bool isBusy() const { return m_busy; }
    const std::optional<QString> &errorText() const { return m_error; }
    // The owner's label and hint in another language; the field's own texts
    // follow the language by themselves.
    void setTexts(std::optional<QString> label, std::optional<QString> hint);

    SecondaryButton *chooseButton() const { return m_choose; }
    SecondaryButton *removeButton() const { return m_remove; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLabel *titleLabel() const { return m_title; }
    StoreImagePreview *preview() const { return m_preview; }

    // "Chọn ảnh": pick, shrink, upload, report. Never fails: a failure ends
    // in the error line.
    QCoro::Task<> pickAndUploadImage();
    void removeImage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Side by side while both buttons fit the field's width at their full
    // text, else one under the other: a narrow column (the dish dialog's
    // picture beside its fields) must not cut "Chọn ảnh" short.
    void placeButtons();
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void showUrl();
    void refreshButtons();
    void retranslate();

    ProviderContainer &m_container;
    Settings m_settings;
    AppLocalizations m_texts = AppLocalizationsVi();
    QString m_url;
    bool m_busy = false;
    std::optional<QString> m_error;
    quint64 m_loadGeneration = 0;

    QLabel *m_title;
    QLabel *m_hint = nullptr;
    StoreImagePreview *m_preview;
    SecondaryButton *m_choose;
    SecondaryButton *m_remove;
    QBoxLayout *m_buttons = nullptr;
    QLabel *m_errorLabel;
};

}  // namespace quoven
