// A write stream that forwards to another one but fails the writes of chosen names, and records the
// name of every write attempted: tests use it to show that writers go on after a failure.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Pellix/Serialization/IDataStream.h"

namespace PellixTest
{
class CFailingWriteStream : public virtual Pellix::Serialization::IWriteDataStream
{
public:
	CFailingWriteStream(Pellix::Serialization::IWriteDataStream& target, std::set<std::string> failingNames)
	    : m_Target(target), m_FailingNames(std::move(failingNames))
	{
	}

	bool WriteBool(const char* name, const bool& value) override
	{
		return Pass(name) && m_Target.WriteBool(name, value);
	}
	bool WriteInt(const char* name, const int& value) override
	{
		return Pass(name) && m_Target.WriteInt(name, value);
	}
	bool WriteFloat(const char* name, const float& value) override
	{
		return Pass(name) && m_Target.WriteFloat(name, value);
	}
	bool WriteDouble(const char* name, const double& value) override
	{
		return Pass(name) && m_Target.WriteDouble(name, value);
	}
	bool WriteString(const char* name, const char* value) override
	{
		return Pass(name) && m_Target.WriteString(name, value);
	}
	bool WriteData(const char* name, const unsigned char* data, int size) override
	{
		return Pass(name) && m_Target.WriteData(name, data, size);
	}
	bool WriteObject(const char* name, const Pellix::Serialization::ISerialize& object) override
	{
		return Pass(name) && m_Target.WriteObject(name, object);
	}

	// Names of the top-level writes attempted, in order.
	const std::vector<std::string>& GetAttempts() const { return m_Attempts; }

private:
	bool Pass(const char* name)
	{
		m_Attempts.push_back(name);
		return m_FailingNames.count(name) == 0;
	}

	Pellix::Serialization::IWriteDataStream& m_Target;
	std::set<std::string> m_FailingNames;
	std::vector<std::string> m_Attempts;
};
} // namespace PellixTest
