/*
 * Gives the empty skin model its out-of-line parts: the refusing CCaptureParam registration, an
 * exposure that reports every id as added and nothing as exposed or flagged, and an enable switch
 * that notifies on change only.
 */
#include "Pellix/Audio/Plugin/CEmptySkinModel.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

namespace
{
// Nobody refers to anything in a model that holds nothing.
class CNoExposure : public virtual SkinEngine::ISkinModelExposure
{
public:
	EAddIdResult AddId(const char*) override { return kIdAdded; }
	int GetParamFlags(const char*) const override { return 0; }
	int GetFlags(const char*) const override { return 0; }
	int GetCurveFlags(const char*) const override { return 0; }
	int GetSurfaceFlags(const char*) const override { return 0; }
	bool IsExposed(const char*) const override { return false; }
};
} // namespace

bool CEmptySkinModel::AddObject(const char*, DataModel::Objects::CCaptureParam* object, int, int owned)
{
	return Refuse(object, owned);
}

SkinEngine::ISkinModelExposure* CEmptySkinModel::GetExposure()
{
	// One function-local static, made on first use, shared by every empty model.
	static CNoExposure exposure;
	return &exposure;
}

void CEmptySkinModel::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	m_EnabledChangedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
