// The application root. Until the shell's gates are in place it shows the loading screen.
import './app.css';

export default function App() {
  return (
    <main className="vz-loading" aria-busy="true">
      <div className="vz-spinner" aria-hidden="true" />
      <p>Loading secure workspace...</p>
    </main>
  );
}
