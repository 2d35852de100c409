// A native widget with nothing of its own: the editor puts one inside the host application's view and
// builds its window inside it, so that none of its own widgets sits directly in the host's view.
#pragma once

#include "Platform/Pellix/GUI/CWidget.h"

namespace Pellix
{
namespace GUI
{

class CIsolationWidget : public CWidget
{
public:
	CIsolationWidget() = default;
	~CIsolationWidget() override = default;

	// A plain "CWidget" view in the parent widget's view.
	bool CreateNative(IWidget* parent) override;
	// The same view in a view that belongs to no widget (the one the host gives the editor); false
	// when the handle is not a view.
	bool CreateInHostView(void* view);
};

} // namespace GUI
} // namespace Pellix
