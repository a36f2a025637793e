#pragma once

#include "editor/pasted_content.h"
#include "i18n/locale_choice.h"
#include "ui/common/toast_area.h"

#include <QWidget>

#include <functional>

namespace tagsmith::ui {

// A notice of the paste limits in the interface's language, numbers grouped as the language
// writes them ("10,000", "10.000").
QString limitNoticeText(const UiText& text, const LocaleController& locale);
void showLimitNotice(QWidget* from, ToastKind kind, const UiText& text, const LocaleController& locale);

// Prepares a picture off the UI thread (`prepare` runs on a worker and must not touch
// widgets), then, back on the UI thread, tells the user why it was refused or that it was
// scaled down, and hands a placeable picture to `place`. Nothing happens when `owner` is gone
// by then.
void placePictureLater(QWidget* owner, const LocaleController& locale,
                       std::function<PictureOutcome()> prepare,
                       std::function<void(const PlacedPicture&)> place);

// The picture as the address a design keeps it under ("data:image/png;base64,...").
QString pictureDataAddress(const PlacedPicture& picture);

} // namespace tagsmith::ui
