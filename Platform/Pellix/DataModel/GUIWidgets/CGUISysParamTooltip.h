// Native tooltips that show a model object's present text: a parameter's formatted value or a model
// string. The tooltip reads the held viewer each time the system shows the tip.
#pragma once

#include "Pellix/Core/TRefHolder.h"
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/DataModel/Controls/CBaseStringViewer.h"
#include "Platform/Pellix/GUI/Widgets/CTooltipBase.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
	// The parameter must outlive the tooltip or be replaced first (Connect of the viewer).
	CGUISysParamTooltip(const IConstCaptureParam& param, bool balloonStyle);

	Controls::CParamTextViewer& GetViewer() { return Get(); }
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>, public GUI::Widgets::CTooltipBase
{
public:
	CGUISysStringTooltip(const IConstCaptureString& string, bool balloonStyle);

	Controls::CStringViewer& GetViewer() { return Get(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
