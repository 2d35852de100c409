// A parameter viewer that reports whatever position the test gives it, as a viewer with another
// mapping (a response curve, a zoom) might, beyond [0, 1] and NaN included.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Controls/CBaseParamViewer.h"

namespace PellixTest
{

class CReportingViewer : public Pellix::DataModel::Controls::CParamViewer
{
public:
	// The parameter must outlive the viewer; its value is not shown.
	explicit CReportingViewer(const Pellix::DataModel::IConstCaptureParam& param) : CParamViewer(param) {}

	float GetPosition() const override { return m_Reported; }
	// Stores the position and fires the position-changed event, whatever it was before.
	void Report(float position)
	{
		m_Reported = position;
		dynamic_cast<Pellix::Core::CEventProvider&>(GetPositionChangedEvent()).Notify();
	}

private:
	float m_Reported = 0.0f;
};

} // namespace PellixTest
