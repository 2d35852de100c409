// A parameter shown as text (text widgets, tooltips) and the control that also takes typed text
// (numeric edit boxes). Both are text values of the data model themselves.
#pragma once

#include "Pellix/DataModel/TICaptureObject.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

// GetValue is the display text, owned by the viewer until its next change; the capture operations
// repeat the parameter's gesture.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
	virtual const IConstCaptureParam& GetParam() const = 0;
};

// SetValue reads a number from the start of the typed text and sets the parameter, limited to its range.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
	using IParamTextViewer::GetParam;
	// The same object as the viewed parameter, writable.
	virtual ICaptureParam& GetParam() = 0;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
