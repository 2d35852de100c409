// The tooltip that skins give a widget or a light widget: it owns its text, which the skin sets.
#pragma once

#include "Pellix/Core/THolder.h"
#include "Pellix/DataModel/CCaptureText.h"
#include "Platform/Pellix/GUI/Widgets/CTooltipBase.h"

namespace Pellix
{
namespace GUI
{
namespace Widgets
{

// The held text comes first, so that it exists before the tooltip part reads it and outlives it.
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase
{
public:
	// Starts with the empty text. The balloon style has no effect here.
	explicit CTooltip(bool balloonStyle);

	// The next time the tooltip shows, it shows this text (null: the empty text).
	void SetText(const char* text) { Get().SetValue(text); }
	const char* GetText() const { return Get().GetValue(); }
};

} // namespace Widgets
} // namespace GUI
} // namespace Pellix
