// The administrator panel's sample rows and settings: a local mock-up, never sent anywhere.

export interface SampleUser {
  id: number;
  email: string;
  fullName: string;
  role: 'employee' | 'hr' | 'admin';
  status: string;
}

export interface PanelConfiguration {
  screenshotInterval: number;
  idleThreshold: number;
  activityFlushInterval: number;
}

export const sampleUsers: readonly SampleUser[] = [
  { id: 1, email: 'amaya.fernando@veraro.lk', fullName: 'Amaya Fernando', role: 'employee', status: 'active' },
  { id: 2, email: 'ruwan.jayasinghe@veraro.lk', fullName: 'Ruwan Jayasinghe', role: 'employee', status: 'active' },
  { id: 3, email: 'hr.manager@veraro.lk', fullName: 'HR Manager', role: 'hr', status: 'active' },
  { id: 4, email: 'admin@veraro.lk', fullName: 'System Admin', role: 'admin', status: 'active' },
];

export const initialConfiguration: PanelConfiguration = {
  screenshotInterval: 30,
  idleThreshold: 300,
  activityFlushInterval: 30_000,
};
