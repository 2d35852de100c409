// The process-wide static settings of the plug-in: its file locations and, built over them, the
// global settings read from "global.pref" once the first instance says which parameters it has.
#pragma once

#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/CAudioPluginInternals.h"
#include "Pellix/Core/CAutoLock.h"
#include "Pellix/System/CCriticalSection.h"

#include <utility>

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// Paths is an IAudioPluginDataPath built from the constructor's arguments.
template <class Paths> class TAudioPluginConfig : public virtual CAudioPluginInternalsBase::IStaticSettings
{
public:
	template <class... Args>
	explicit TAudioPluginConfig(Args&&... args)
	    : m_Initialized(false), m_Paths(std::forward<Args>(args)...), m_Settings(&m_Paths)
	{
	}
	TAudioPluginConfig(const TAudioPluginConfig&) = delete;
	TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
	// The settings go first: they keep a pointer to the paths.
	~TAudioPluginConfig() override = default;

	// Instances may be created on several threads at once; the lock makes the first one do the work
	// and the others wait until it is done.
	void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
	                const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
	{
		Core::CAutoLock lock(m_Lock);
		if (m_Initialized)
			return;
		m_Settings.SetParamsInfo(inputs, outputs);
		m_Settings.Load();
		m_Initialized = true;
	}
	CAudioPluginDefaultSettings* GetDefaultSettings() override { return &m_Settings; }
	const IAudioPluginDataPath* GetDataPaths() const override { return &m_Paths; }

	bool IsInitialized() const
	{
		Core::CAutoLock lock(m_Lock);
		return m_Initialized;
	}

private:
	bool m_Initialized;
	Paths m_Paths;
	CAudioPluginDefaultSettings m_Settings;
	mutable System::CCriticalSection m_Lock;
};

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
