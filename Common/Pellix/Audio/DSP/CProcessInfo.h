// Descriptions of a filter's audio inputs and outputs, named "In" and "Out" by default.
#pragma once

#include "Pellix/Audio/DSP/IProcessInfo.h"
#include "Pellix/CoreUtilities/TDynamicCollection.h"
#include "Pellix/DataModel/CObjectInfo.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
	explicit CInputInfo(const char* name = "In", const char* comment = nullptr) : CObjectInfo(name, comment) {}
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
	explicit COutputInfo(const char* name = "Out", const char* comment = nullptr) : CObjectInfo(name, comment) {}
};

class CProcessInfo : public virtual IProcessInfo
{
public:
	typedef CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> TInputs;
	typedef CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> TOutputs;

	// Default descriptions, then element i of each array given copied into description i.
	CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs = nullptr,
	             const COutputInfo* outputs = nullptr);
	CProcessInfo(const CProcessInfo& other) : m_Inputs(other.m_Inputs), m_Outputs(other.m_Outputs) {}

	const Containers::IConstVector<IInputInfo>& GetInputs() const override { return m_Inputs; }
	const Containers::IConstVector<IOutputInfo>& GetOutputs() const override { return m_Outputs; }
	TInputs& GetInputs() { return m_Inputs; }
	TOutputs& GetOutputs() { return m_Outputs; }

private:
	TInputs m_Inputs;
	TOutputs m_Outputs;
};

} // namespace DSP
} // namespace Audio
} // namespace Pellix
