// The Settings tab's state, kept by the console across its loads. The policy form is the console's
// copy of the company settings (the salary tab shows its currency, saved or not); the e-mail form
// is the console's copy of the mail channel. The app password and the current HR password are
// write-only: held here in memory only, never shown, logged or stored, emptied after a success.
import { useEffect, useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import type { StatusNotice } from '../kit/types';
import { saveCompanySettings, saveEmailSettings, sendTestEmail } from './settings-loaders';
import { emailFormOf, emailSaveBody, emailSaveRefusal, policyOf, policyRefusal, type EmailForm, type PolicyNumberKey } from './settings-rules';

export function useSettingsTab(ctx: HrConsoleContext) {
  const { token, set, reload } = ctx;
  const companyLoad = ctx.loadStatus.companySettings;
  // A save before the settings ever loaded would overwrite the stored policy with defaults.
  const [policyLoaded, setPolicyLoaded] = useState(false);
  useEffect(() => {
    if (companyLoad && !companyLoad.loading && !companyLoad.error) setPolicyLoaded(true);
  }, [companyLoad]);

  const [appPassword, setAppPassword] = useState('');
  const [currentPassword, setCurrentPassword] = useState('');
  const [emailNotice, setEmailNotice] = useState<StatusNotice | null>(null);
  const [saving, setSaving] = useState(false);
  const [testing, setTesting] = useState(false);

  const policy = policyOf(ctx.lists.companySettings);
  const email = emailFormOf(ctx.lists.emailSettings);

  const editPolicy = (key: PolicyNumberKey | 'payrollCurrency', value: number | string) => set.setCompanySettings((settings) => ({ ...settings, [key]: value }));
  const editEmail = (fields: Partial<EmailForm>) => set.setEmailSettings((settings) => ({ ...emailFormOf(settings), ...fields }));

  const savePolicy = async () => {
    if (!policyLoaded) return;
    const refusal = policyRefusal(policy);
    if (refusal) {
      window.alert(refusal);
      return;
    }
    try {
      const reply = await saveCompanySettings(token, policy);
      window.alert(reply.ok ? 'Settings saved successfully!' : 'Failed to save settings');
    } catch (error) {
      console.error('Failed to update settings:', error);
      window.alert('Error saving settings');
    }
  };

  const reloadEmail = () => reload.emailSettings().catch((error) => console.error('Failed to load email settings:', error));

  const saveEmail = async () => {
    setEmailNotice(null);
    const refusal = emailSaveRefusal(email, appPassword, currentPassword);
    if (refusal) {
      setEmailNotice({ type: 'error', message: refusal });
      return;
    }
    setSaving(true);
    try {
      const message = await saveEmailSettings(token, emailSaveBody(email, appPassword, currentPassword));
      setAppPassword('');
      setCurrentPassword('');
      void reloadEmail();
      setEmailNotice({ type: 'success', message: message || 'Email notification settings saved securely.' });
    } catch (error) {
      setEmailNotice({ type: 'error', message: failureMessage(error, 'Failed to save email settings.') });
    } finally {
      setSaving(false);
    }
  };

  const testEmail = async () => {
    setEmailNotice(null);
    if (!currentPassword) {
      setEmailNotice({ type: 'error', message: 'Enter your current HR password before sending a test email.' });
      return;
    }
    setTesting(true);
    try {
      const message = await sendTestEmail(token, currentPassword);
      setCurrentPassword('');
      void reloadEmail();
      setEmailNotice({ type: 'success', message: message || 'Test email sent successfully.' });
    } catch (error) {
      setEmailNotice({ type: 'error', message: failureMessage(error, 'Email test failed.') });
    } finally {
      setTesting(false);
    }
  };

  return {
    policy,
    policyLoaded,
    editPolicy,
    savePolicy,
    email,
    emailLoading: ctx.loadStatus.emailSettings?.loading === true,
    editEmail,
    appPassword,
    setAppPassword,
    currentPassword,
    setCurrentPassword,
    emailNotice,
    saving,
    testing,
    saveEmail,
    testEmail,
  };
}

export type SettingsTabState = ReturnType<typeof useSettingsTab>;
