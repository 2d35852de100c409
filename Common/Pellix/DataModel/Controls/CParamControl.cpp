#include "Pellix/DataModel/Controls/CParamControl.h"

#include <climits>
#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace Controls
{

namespace
{

// (count - 1) x factor + 1 without int overflow: an integer range from a file may give a count near
// INT_MAX, and the product is then limited to what an int holds.
int MultiplyCount(int count, int factor)
{
	const int64_t product = (static_cast<int64_t>(count) - 1) * factor + 1;
	return product > INT_MAX ? INT_MAX : static_cast<int>(product);
}

} // namespace

CParamControl::CParamControl(ICaptureParam& param)
    : CBaseParamViewer(param), m_Enable(true), m_WritableParam(&param), m_PageFactor(5.0f), m_FineFactor(10),
      m_FineMode(false)
{
}

void CParamControl::Connect(ICaptureParam& param)
{
	// A gesture in progress belongs to the parameter it started on: it ends there before the switch
	// (a skin taken down or rebound in the middle of a drag), and none starts on the new parameter,
	// which would otherwise get a lone end of gesture later.
	if (&param != m_WritableParam)
		StopCapture();
	m_WritableParam = &param;
	SetParam(param);
}

void CParamControl::StartCapture()
{
	if (m_Capturing)
		return;
	m_Capturing = true;
	m_CaptureStartedEvent.Notify();
	m_WritableParam->StartCapture();
}

void CParamControl::StopCapture()
{
	if (!m_Capturing)
		return;
	m_Capturing = false;
	m_CaptureEndedEvent.Notify();
	m_WritableParam->StopCapture();
}

void CParamControl::SetPosition(float position)
{
	if (!IsEnabled())
		return;
	if (!(position < 1.0f))
		position = 1.0f;
	else if (!(position > 0.0f))
		position = 0.0f;
	m_WritableParam->SetValue(PositionToValue(position));
}

void CParamControl::ResetToDefault()
{
	if (!IsEnabled())
		return;
	m_WritableParam->SetValue(m_WritableParam->GetInfo().GetDefault());
}

// Fine mode works on the stored count: with a count that grows with the zoom, the zoomed count that
// GetStepsCount reads is not what SetStepsCount stores, and multiplying it would compound the zoom.
void CParamControl::SetFineMode(bool fine)
{
	if (fine == m_FineMode)
		return;
	m_FineMode = fine;
	const int count = GetStoredStepsCount();
	// A continuous control stays in fine mode; the widgets divide their drags by the fine factor.
	if (count == -1)
		return;
	if (fine)
	{
		const int fineCount = MultiplyCount(count, m_FineFactor);
		SetStepsCount(fineCount);
		if (GetStoredStepsCount() != fineCount)
		{
			// The type limits the count (integer, boolean): no fine mode.
			SetStepsCount(count);
			m_FineMode = false;
		}
	}
	else
	{
		// Leaving fires nothing: the position is recomputed at the next change.
		ApplyStepsCount((count - 1) / m_FineFactor + 1);
	}
}

void CParamControl::SetFineFactor(int factor)
{
	if (factor <= 0)
		factor = 1;
	if (factor == m_FineFactor)
		return;
	if (m_FineMode)
	{
		SetFineMode(false);
		m_FineFactor = factor;
		SetFineMode(true);
	}
	else
		m_FineFactor = factor;
}

} // namespace Controls
} // namespace DataModel
} // namespace Pellix
