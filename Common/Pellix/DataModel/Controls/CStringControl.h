// The editable view of one string object: writes go through to the string, and the control runs an
// edit gesture of its own around the string's.
#pragma once

#include "Pellix/Core/TIConnect.h"
#include "Pellix/DataModel/Controls/CBaseStringViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

class CStringControl : public CBaseStringViewer,
                       public virtual ICaptureString,
                       public virtual Core::TIConnect<ICaptureString>
{
public:
	// The string is not owned; it must outlive the control or be replaced first.
	explicit CStringControl(ICaptureString& string);

	// The viewer's value-changed follows from the string's, as far as the string fires one.
	void SetValue(const char* text) override { m_WritableString->SetValue(text); }
	// The control's own gesture first, then the string's.
	void StartCapture() override;
	void StopCapture() override;

	void Connect(ICaptureString& string) override;

private:
	ICaptureString* m_WritableString;
};

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
